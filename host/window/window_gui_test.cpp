// The window's request route through the real web view: what the page sends
// reaches the dispatcher intact, and its answers reach the page. Needs a
// display (run under xvfb-run).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>

#include "host/updater/update_testing.h"
#include "host/window/window.h"
#include "ledger/core/testing.h"

namespace {

// Spins the main loop until done() or a generous deadline, so a broken run
// fails instead of hanging.
template <typename F>
bool spin_until(F done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, TRUE);
  // Asks once more, so the result tells a condition that was met from a deadline that passed.
  return done();
}

// Runs an async function body in the page and answers its result as JSON.
std::string page_run(WebKitWebView* view, const char* body) {
  // Lives on this stack frame and is filled in by the callback, so the function spins the loop
  // until done is set.
  struct Out {
    bool done = false;
    std::string json;
  } out;
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* src, GAsyncResult* res, gpointer data) {
        auto* o = static_cast<Out*>(data);
        GError* err = nullptr;
        // Null means that the script threw or its promise was rejected. The "error: " text
        // returned then is not JSON, so it cannot pass for a result.
        JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(src), res, &err);
        if (v) {
          char* j = jsc_value_to_json(v, 0);
          // A value with no JSON form, such as undefined, is reported as null.
          o->json = j ? j : "null";
          g_free(j);
          g_object_unref(v);
        } else {
          o->json = std::string("error: ") + (err ? err->message : "?");
          if (err) g_error_free(err);
        }
        o->done = true;
      },
      &out);
  spin_until([&] { return out.done; });
  return out.json;
}

// Not loading is not enough, since that also holds for a view resting on another page; the address
// has to match as well.
bool page_loaded(WebKitWebView* v) {
  const char* uri = webkit_web_view_get_uri(v);
  return !webkit_web_view_is_loading(v) && uri && std::string(uri) == "varlo://localhost/index.html";
}

class WindowRoute : public ::testing::Test {
 protected:
  TempDir tmp;
  std::vector<IpcRequest> calls;
  // Read through this on each call, so a test can change the answer after the window is open.
  IpcReply next{IpcReply::Kind::Ok, R"({"ok":true})"};
  Window* w = nullptr;

  void SetUp() override {
    // GLib takes the user's data and cache folders from these variables, so they are set before
    // the window is opened and its web view storage created.
    setenv("XDG_DATA_HOME", tmp.file("data").c_str(), 1);
    setenv("XDG_CACHE_HOME", tmp.file("cache").c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    // The interface's own start-up calls are answered but not recorded.
    IpcDispatch d = [this](const IpcRequest& r) {
      // Start-up calls get a 404 and leave no trace, so the tests can expect exact counts in
      // calls.
      if (r.cmd != "import_open" && r.cmd != "party_get") return IpcReply{IpcReply::Kind::NotHandled, ""};
      calls.push_back(r);
      return next;
    };
    w = window_open(app_config(), d, ProgramImage{}, WindowOptions{});
    WebKitWebView* v = window_view(w);
    // Waits for the page itself, as the tests fetch relative paths that resolve against its
    // address.
    ASSERT_TRUE(spin_until([&] { return page_loaded(v); }));
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, and w is still null if there was no display.
    if (w) window_close(w);
  }
};

TEST_F(WindowRoute, UploadBytesAndFileNameArriveIntact) {
  // The i >> 8 term shifts the pattern every 256 bytes: byte 0 is 0 but byte 256 is 1. A lost or
  // swapped block therefore shows, which a plain repeating pattern could hide. 70000 bytes is also
  // more than one 64 KiB buffer holds.
  std::string got = page_run(window_view(w), R"(
    const b = new Uint8Array(70000);
    for (let i = 0; i < b.length; i++) b[i] = (i * 7 + (i >> 8)) & 255;
    const r = await fetch('/ipc/import_open', {method: 'POST', body: b,
        headers: {'content-type': 'application/octet-stream', 'x-file-name': 'file.xlsx'}});
    return [r.status, await r.text()];
  )");
  // The page returns the reply as text, not parsed, so its exact characters are compared; hence
  // the escaped quotes.
  EXPECT_EQ(got, R"([200,"{\"ok\":true}"])");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].cmd, "import_open");
  EXPECT_EQ(calls[0].file_name, "file.xlsx");
  EXPECT_EQ(calls[0].args, Json::object());
  ASSERT_EQ(calls[0].body.size(), 70000u);
  // One flag gathers the comparison, so a mismatch gives a single failure and not up to 70000.
  bool same = true;
  for (size_t i = 0; i < calls[0].body.size(); ++i) {
    same = same && static_cast<unsigned char>(calls[0].body[i]) == ((i * 7 + (i >> 8)) & 255);
  }
  EXPECT_TRUE(same);
}

TEST_F(WindowRoute, AnUploadAboveTheLimitIsRefusedWithoutReachingTheCommand) {
  // One byte over the limit: 104857600 + 1. The page must still receive a readable 413 and not a
  // broken request.
  std::string got = page_run(window_view(w), R"(
    const b = new Uint8Array(100 * 1024 * 1024 + 1);
    const r = await fetch('/ipc/import_open', {method: 'POST', body: b,
        headers: {'content-type': 'application/octet-stream', 'x-file-name': 'big.csv'}});
    return [r.status, await r.json()];
  )");
  EXPECT_EQ(Json::parse(got), Json::parse(R"([413, "الملف كبير أوي: أكبر من 100 ميجا"])"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(WindowRoute, ArgumentsGoInAndErrorsComeBackAsText) {
  // fetch does not reject on a 400, so the script can read the status and the error text together.
  next = IpcReply{IpcReply::Kind::Failed, json_dump(Json("مش مسموح لك تعمل ده. كلم المدير."))};
  std::string got = page_run(window_view(w), R"(
    const r = await fetch('/ipc/party_get', {method: 'POST', body: JSON.stringify({id: 7, name: 'عميل'})});
    return [r.status, await r.json()];
  )");
  EXPECT_EQ(Json::parse(got), Json::parse(R"([400, "مش مسموح لك تعمل ده. كلم المدير."])"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, Json::parse(R"({"id": 7, "name": "عميل"})"));
  // For a command that is not an upload, the JSON goes into args and the raw body is left empty.
  EXPECT_TRUE(calls[0].body.empty());
}

// The page's updater calls reach the host's updater, its download's progress
// comes back as events, and a refused update is a rejected call.
class WindowUpdate : public ::testing::Test {
 protected:
  // One server is shared by the suite's tests; each test publishes its own files on it.
  static inline update_testing::Server* server = nullptr;
  static void SetUpTestSuite() { server = new update_testing::Server(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  TempDir tmp;
  update_testing::SigningKey key;
  // Uses tmp, so it has to be declared after it.
  std::string program = tmp.file("varlo");
  // The two programs are 17 bytes each and differ in one digit, so the checks compare content and
  // not length.
  std::string old_program = "#!/bin/sh\nexit 3\n";
  std::string new_program = "#!/bin/sh\nexit 0\n";
  Window* w = nullptr;

  void SetUp() override {
    ASSERT_GT(server->port, 0);
    setenv("XDG_DATA_HOME", tmp.file("data").c_str(), 1);
    setenv("XDG_CACHE_HOME", tmp.file("cache").c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    update_testing::write_file(program, old_program, 0755);
    AppConfig cfg = app_config();
    // Points the updater at the local server, with this test's signing key and the server's own
    // certificate, in place of the configured values.
    cfg.updater.endpoints = {server->url("/latest.json")};
    cfg.updater.pubkey = key.config_pubkey();
    cfg.updater.ca_file = server->cert;
    // The image names the temporary file as the running program, so an install replaces that file
    // and not the test binary.
    w = window_open(cfg, IpcDispatch{}, ProgramImage{program, {program}}, WindowOptions{});
    ASSERT_TRUE(spin_until([&] { return page_loaded(window_view(w)); }));
  }
  void TearDown() override {
    if (w) window_close(w);
  }

  // Offers the same program each time; just the version and signature vary, so a refusal comes
  // down to one of those two. The signature is base64-encoded here, so callers pass it as key.sign
  // returns it.
  void publish(const std::string& version, const std::string& signature) {
    update_testing::write_file(server->www + "/varlo-new", new_program);
    Json m{{"version", version},
           {"notes", "n"},
           {"pub_date", "2025-03-01T00:00:00Z"},
           {"platforms",
            {{"linux-x86_64", {{"url", server->url("/varlo-new")}, {"signature", base64_encode(signature)}}}}}};
    update_testing::write_file(server->www + "/latest.json", json_dump(m));
  }

  // Returns status, answer and the events seen. The listener is set before the fetch, so the first
  // event is not missed. The wait for "finished" lasts at most 100 turns of 20 ms, about 2
  // seconds, and is skipped for a refusal or when no event came.
  Json page_call(const char* facility) {
    std::string body = std::string(R"(
      const events = [];
      window.__varloHostEvent = (name, payload) => events.push([name, payload]);
      const r = await fetch('/host/)") + facility + R"(', {method: 'POST', body: '{}'});
      const answer = await r.json();
      // Events and the answer travel apart; give the last event time to land.
      for (let i = 0; i < 100 && r.ok && events.length && events[events.length - 1][0] !== 'finished'; i++)
        await new Promise(res => setTimeout(res, 20));
      return [r.status, answer, events];
    )";
    return Json::parse(page_run(window_view(w), body.c_str()));
  }
};

TEST_F(WindowUpdate, PageChecksDownloadsAndHearsTheProgress) {
  publish("0.2.0", key.sign(new_program, true));
  Json check = page_call("updater.check");
  EXPECT_EQ(check[0], 200);
  EXPECT_EQ(check[1]["version"], "0.2.0");

  Json got = page_call("updater.download_and_install");
  ASSERT_EQ(got[0], 200) << got.dump();
  EXPECT_EQ(update_testing::slurp(program), new_program);
  const Json& events = got[2];
  // At least one each of started, progress and finished.
  ASSERT_GE(events.size(), 3u) << events.dump();
  EXPECT_EQ(events.front()[0], "started");
  EXPECT_EQ(events.front()[1]["content_length"], new_program.size());
  size_t total = 0;
  // Covers what lies between the first and last event. Writing i + 1 < size avoids subtracting
  // from an unsigned size. The chunks must add up to the 17 bytes of the new program.
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i][0], "progress");
    total += events[i][1]["chunk_length"].get<size_t>();
  }
  EXPECT_EQ(total, new_program.size());
  EXPECT_EQ(events.back()[0], "finished");
}

TEST_F(WindowUpdate, RefusedUpdatesAreRejectedCallsAndChangeNothing) {
  // The signature is genuine but covers one more byte than the served file, so the download must
  // be rejected and the old program stay in place.
  publish("0.2.0", key.sign(new_program + "x", true));
  Json got = page_call("updater.download_and_install");
  EXPECT_EQ(got[0], 400);
  EXPECT_TRUE(got[1].is_string()) << got.dump();
  EXPECT_EQ(update_testing::slurp(program), old_program);

  // Now the signature fits but the version is not a newer one. A check reports that as null,
  // whereas an install treats it as an error.
  publish("0.1.1", key.sign(new_program, true));
  EXPECT_EQ(page_call("updater.check")[1], Json(nullptr));
  got = page_call("updater.download_and_install");
  EXPECT_EQ(got[0], 400);
  EXPECT_EQ(update_testing::slurp(program), old_program);
}

}  // namespace
