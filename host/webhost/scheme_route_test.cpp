/*
 * Runs scheme_route with no window: a test builds a SchemeRequest, routes it against an in-memory
 * table of Brotli files, and checks the reply's status, body and type. The fixture's dispatch and
 * host callbacks log what reaches them, so a refusal is shown both by its status and by an empty
 * log. Replies land in a local that starts at status -1, which works because these callbacks
 * respond before scheme_route returns.
 */
#include "host/webhost/scheme_route.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The buffer starts at Brotli's worst-case size plus 16. n carries the capacity in and the written
// length out, and the string is then cut to it. An empty input still yields a short non-empty
// stream.
std::string brotli(const std::string& raw) {
  std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
  size_t n = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                        reinterpret_cast<const uint8_t*>(raw.data()), &n, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(n);
  return out;
}

struct SchemeRoute : ::testing::Test {
  const std::string page = "<!doctype html><h1>\xd9\x81\xd8\xa7\xd8\xb1\xd9\x84\xd9\x88</h1>";
  // The explicit length keeps the NUL and what follows: 14 characters, the NUL and 4 more make 19.
  // Without it the string would end at the NUL.
  const std::string script = std::string("console.log(1)\0tail", 19);
  // Members, because the table holds raw pointers into them, and declared after page and script
  // because members are initialised in declaration order.
  std::string z_page = brotli(page), z_script = brotli(script), z_empty = brotli("");
  std::vector<EmbeddedFile> table;
  std::vector<IpcRequest> calls;
  std::vector<std::string> host_calls;
  // Left empty, dispatch answers Ok with a fixed object; a test sets it to choose another outcome.
  std::optional<IpcReply> next;
  SchemeRoutes routes;

  void SetUp() override {
    // Each entry pairs the compressed size with the size after decompression; the empty file has a
    // real stream and a raw size of 0.
    table = {
        {"/index.html", reinterpret_cast<const unsigned char*>(z_page.data()), z_page.size(), page.size()},
        {"/assets/index-ab12.js", reinterpret_cast<const unsigned char*>(z_script.data()), z_script.size(),
         script.size()},
        {"/empty.txt", reinterpret_cast<const unsigned char*>(z_empty.data()), z_empty.size(), 0},
    };
    routes.assets = table;
    routes.dispatch = [this](const IpcRequest& r) {
      calls.push_back(r);
      return next.value_or(IpcReply{IpcReply::Kind::Ok, R"({"user":null})"});
    };
    // Responds within the call, which ask() depends on because it returns its local right
    // afterwards.
    routes.host = [this](const std::string& name, const std::string&, SchemeRespond respond) {
      host_calls.push_back(name);
      respond({200, "application/json", "null"});
    };
    routes.host_grants = {"updater.check", "updater.download_and_install", "process.restart"};
  }

  // An empty page_uri is filled in with the program's own page, so a test of a foreign page has to
  // name one. A status of -1 in the result means that nothing responded.
  SchemeReply ask(SchemeRequest req) {
    if (req.page_uri.empty()) req.page_uri = "varlo://localhost/index.html";
    SchemeReply got{-1, "", ""};
    scheme_route(routes, req, [&](SchemeReply r) { got = std::move(r); });
    return got;
  }
  SchemeReply post(const std::string& path, const std::string& body, const std::string& file_name = "") {
    return ask({"POST", "varlo://localhost" + path, body, file_name, true, ""});
  }
  SchemeReply get(const std::string& path) { return ask({"GET", "varlo://localhost" + path, "", "", true, ""}); }
};

TEST_F(SchemeRoute, ServesEmbeddedFilesDecompressedWithTheirTypes) {
  auto r = get("/index.html");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, page);
  EXPECT_EQ(r.content_type, "text/html; charset=utf-8");

  // The query is not part of the lookup: the table has no entry with ?v=1, yet the file is found.
  r = get("/assets/index-ab12.js?v=1");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, script);  // bytes after a NUL survive
  EXPECT_EQ(r.content_type, "text/javascript; charset=utf-8");

  r = get("/empty.txt");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "");

  // Lookup is by exact name: "/" is not turned into the index page, letter case counts and ".."
  // leads nowhere.
  for (const char* missing : {"/", "/index.htm", "/assets/", "/../index.html", "/INDEX.HTML"}) {
    EXPECT_EQ(get(missing).status, 404) << missing;
  }
}

TEST_F(SchemeRoute, CorruptStreamIsNotFound) {
  std::string bad = z_page;
  // Brotli streams carry no checksum, so a damaged one may still decode. The test therefore
  // accepts a 404 or the exact page.
  bad[bad.size() / 2] ^= 0x5a;
  table[0].data = reinterpret_cast<const unsigned char*>(bad.data());
  routes.assets = table;
  auto r = get("/index.html");
  EXPECT_TRUE(r.status == 404 || r.body == page);  // never a wrong page
  // The stream is whole again but the table claims one byte more than it holds, and that mismatch
  // alone must give 404.
  table[0].raw_size = page.size() + 1;             // recorded size disagrees
  table[0].data = reinterpret_cast<const unsigned char*>(z_page.data());
  routes.assets = table;
  EXPECT_EQ(get("/index.html").status, 404);
}

TEST_F(SchemeRoute, CommandGetsItsArgumentsAndAnswers) {
  auto r = post("/ipc/party_get", R"({"id":7,"name":"\u0645"})");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].cmd, "party_get");
  EXPECT_EQ(calls[0].args, Json::parse(R"({"id":7,"name":"م"})"));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"user":null})");
  EXPECT_EQ(r.content_type, "application/json");

  // An empty body stands for no arguments and reaches the command as an empty object, not as a
  // parse error.
  post("/ipc/session", "");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].args, Json::object());
}

TEST_F(SchemeRoute, UploadBytesAndFileNameArriveIntact) {
  // All 256 byte values, then 11 bytes that hold two NULs and broken JSON. A body cut at a NUL,
  // re-encoded or parsed as arguments would fail the checks below.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += std::string("\0\0{not json", 11);
  for (const char* cmd : {"import_open", "import_access_open"}) {
    calls.clear();
    auto r = post(std::string("/ipc/") + cmd, bytes, "file.accdb");
    EXPECT_EQ(r.status, 200);
    ASSERT_EQ(calls.size(), 1u) << cmd;
    EXPECT_EQ(calls[0].body, bytes);
    EXPECT_EQ(calls[0].body.size(), 256u + 11u);
    EXPECT_EQ(calls[0].file_name, "file.accdb");
    EXPECT_EQ(calls[0].args, Json::object());
  }
}

TEST_F(SchemeRoute, FailuresAnswerAnErrorStatusWithTheText) {
  // Failed becomes 400 with the dispatcher's JSON passed on. NotHandled comes with no text, so the
  // router writes its own message naming the command.
  next = IpcReply{IpcReply::Kind::Failed, json_dump(Json("لازم تسجّل الدخول الأول"))};
  auto r = post("/ipc/lock_period", "{}");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(Json::parse(r.body), Json("لازم تسجّل الدخول الأول"));

  next = IpcReply{IpcReply::Kind::NotHandled, ""};
  r = post("/ipc/no_such_thing", "{}");
  EXPECT_EQ(r.status, 404);
  ASSERT_TRUE(Json::parse(r.body).is_string());
  EXPECT_NE(Json::parse(r.body).get<std::string>().find("no_such_thing"), std::string::npos);
}

TEST_F(SchemeRoute, MalformedArgumentsAreRefusedBeforeDispatch) {
  // An array, a number and a string are valid JSON but not an object, so they are refused just
  // like the truncated text.
  for (const char* body : {"[1,2]", "{\"a\":", "42", "\"x\""}) {
    auto r = post("/ipc/info", body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_TRUE(Json::parse(r.body).is_string());
  }
  EXPECT_TRUE(calls.empty());
}

// Copying a value takes a stack frame a level: a body nested deeper than the
// program's records ever are is refused before it is read.
TEST_F(SchemeRoute, ABodyAboveTheUploadLimitIsRefusedBeforeDispatch) {
  // The body stays empty: the flag alone must cause the refusal, so the test needs no 100 MiB of
  // data.
  SchemeRequest big{"POST", "varlo://localhost/ipc/import_open", "", "list.csv", true, ""};
  big.body_too_large = true;
  for (const char* cmd : {"import_open", "import_access_open"}) {
    big.uri = std::string("varlo://localhost/ipc/") + cmd;
    auto r = ask(big);
    EXPECT_EQ(r.status, 413) << cmd;
    EXPECT_EQ(Json::parse(r.body), "الملف كبير أوي: أكبر من 100 ميجا") << cmd;
  }
  // Other commands get a message that names the command, while the two uploads get the plain text
  // above.
  big.uri = "varlo://localhost/ipc/party_get";
  auto r = ask(big);
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(Json::parse(r.body), "invalid args for command `party_get`: the body is larger than 100 MiB");
  EXPECT_TRUE(calls.empty());
}

TEST_F(SchemeRoute, DeeplyNestedArgumentsAreRefusedBeforeDispatch) {
  // A million arrays inside one object. Nesting has to be measured without recursion, or this
  // input would use up the stack.
  const std::string deep = "{\"x\":" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
  auto r = post("/ipc/info", deep);
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(Json::parse(r.body), "invalid args for command `info`: the body nests deeper than 64 levels");
  EXPECT_TRUE(calls.empty());
  // Brackets inside a string must not count. The real depth is 33, the object plus 32 arrays,
  // which is below the limit of 64.
  const std::string just = std::string(32, '[') + "\"]]]\"" + std::string(32, ']');
  EXPECT_EQ(post("/ipc/info", "{\"x\":" + just + "}").status, 200);
  ASSERT_EQ(calls.size(), 1u);
}

TEST_F(SchemeRoute, OnlyTheProgramsPageInTheMainViewMayCall) {
  struct Case {
    bool main_view;
    const char* page;
  } cases[] = {
      {false, "varlo://localhost/index.html"},
      {true, "http://localhost:5173/"},
      {true, "https://example.com/"},
      {true, "varlo://localhostx/"},
      {true, "about:blank"},
  };
  for (const auto& c : cases) {
    SchemeRequest req{"POST", "varlo://localhost/ipc/session", "{}", "", c.main_view, c.page};
    SchemeReply got{-1, "", ""};
    scheme_route(routes, req, [&](SchemeReply r) { got = std::move(r); });
    EXPECT_EQ(got.status, 403) << c.page;
    // The same request aimed at a host facility: both routes sit behind the same caller check.
    req.uri = "varlo://localhost/host/process.restart";
    scheme_route(routes, req, [&](SchemeReply r) { got = std::move(r); });
    EXPECT_EQ(got.status, 403) << c.page;
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(host_calls.empty());

  // A developer build lets the development page call as well.
  routes.dev_url = "http://localhost:5173/";
  // This page was refused above while dev_url was empty; setting dev_url is the one difference.
  SchemeRequest req{"POST", "varlo://localhost/ipc/session", "{}", "", true, "http://localhost:5173/"};
  SchemeReply got{-1, "", ""};
  scheme_route(routes, req, [&](SchemeReply r) { got = std::move(r); });
  EXPECT_EQ(got.status, 200);
}

TEST_F(SchemeRoute, OnlyGrantedHostFacilitiesRun) {
  for (const char* ok : {"updater.check", "updater.download_and_install", "process.restart"}) {
    EXPECT_EQ(post(std::string("/host/") + ok, "{}").status, 200) << ok;
  }
  // A grant is matched against the whole name, so a sibling, an empty name or a granted name with
  // a path added is refused.
  for (const char* refused : {"process.exit", "updater.install", "fs.read", "", "process.restart/x"}) {
    EXPECT_EQ(post(std::string("/host/") + refused, "{}").status, 403) << refused;
  }
  // Three entries in request order: each granted name ran once and no refused one got through.
  EXPECT_EQ(host_calls, (std::vector<std::string>{"updater.check", "updater.download_and_install",
                                                  "process.restart"}));
}

TEST_F(SchemeRoute, MethodsAreChecked) {
  // Commands and host facilities take POST, embedded files GET. The wrong method is refused before
  // either callback runs.
  EXPECT_EQ(get("/ipc/session").status, 405);
  EXPECT_EQ(get("/host/process.restart").status, 405);
  EXPECT_EQ(post("/index.html", "").status, 405);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(host_calls.empty());
}

}  // namespace
