// The window's request route through the real web view: what the page sends
// reaches the dispatcher intact, and its answers reach the page. Needs a
// display (run under xvfb-run).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>

#include "host/window/window.h"
#include "ledger/testing.h"

namespace {

// Spins the main loop until done() or a generous deadline, so a broken run
// fails instead of hanging.
template <typename F>
bool spin_until(F done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, TRUE);
  return done();
}

// Runs an async function body in the page and answers its result as JSON.
std::string page_run(WebKitWebView* view, const char* body) {
  struct Out {
    bool done = false;
    std::string json;
  } out;
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* src, GAsyncResult* res, gpointer data) {
        auto* o = static_cast<Out*>(data);
        GError* err = nullptr;
        JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(src), res, &err);
        if (v) {
          char* j = jsc_value_to_json(v, 0);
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

class WindowRoute : public ::testing::Test {
 protected:
  TempDir tmp;
  std::vector<IpcRequest> calls;
  IpcReply next{IpcReply::Kind::Ok, R"({"ok":true})"};
  Window* w = nullptr;

  void SetUp() override {
    setenv("XDG_DATA_HOME", tmp.file("data").c_str(), 1);
    setenv("XDG_CACHE_HOME", tmp.file("cache").c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    // The interface's own start-up calls are answered but not recorded.
    IpcDispatch d = [this](const IpcRequest& r) {
      if (r.cmd != "import_open" && r.cmd != "party_get") return IpcReply{IpcReply::Kind::NotHandled, ""};
      calls.push_back(r);
      return next;
    };
    w = window_open(app_config(), d, ProgramImage{}, WindowOptions{});
    WebKitWebView* v = window_view(w);
    ASSERT_TRUE(spin_until([&] {
      const char* uri = webkit_web_view_get_uri(v);
      return !webkit_web_view_is_loading(v) && uri && std::string(uri) == "varlo://localhost/index.html";
    }));
  }
  void TearDown() override {
    if (w) window_close(w);
  }
};

TEST_F(WindowRoute, UploadBytesAndFileNameArriveIntact) {
  std::string got = page_run(window_view(w), R"(
    const b = new Uint8Array(70000);
    for (let i = 0; i < b.length; i++) b[i] = (i * 7 + (i >> 8)) & 255;
    const r = await fetch('/ipc/import_open', {method: 'POST', body: b,
        headers: {'content-type': 'application/octet-stream', 'x-file-name': 'file.xlsx'}});
    return [r.status, await r.text()];
  )");
  EXPECT_EQ(got, R"([200,"{\"ok\":true}"])");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].cmd, "import_open");
  EXPECT_EQ(calls[0].file_name, "file.xlsx");
  EXPECT_EQ(calls[0].args, Json::object());
  ASSERT_EQ(calls[0].body.size(), 70000u);
  bool same = true;
  for (size_t i = 0; i < calls[0].body.size(); ++i) {
    same = same && static_cast<unsigned char>(calls[0].body[i]) == ((i * 7 + (i >> 8)) & 255);
  }
  EXPECT_TRUE(same);
}

TEST_F(WindowRoute, ArgumentsGoInAndErrorsComeBackAsText) {
  next = IpcReply{IpcReply::Kind::Failed, json_dump(Json("مش مسموح لك تعمل ده. كلم المدير."))};
  std::string got = page_run(window_view(w), R"(
    const r = await fetch('/ipc/party_get', {method: 'POST', body: JSON.stringify({id: 7, name: 'عميل'})});
    return [r.status, await r.json()];
  )");
  EXPECT_EQ(Json::parse(got), Json::parse(R"([400, "مش مسموح لك تعمل ده. كلم المدير."])"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, Json::parse(R"({"id": 7, "name": "عميل"})"));
  EXPECT_TRUE(calls[0].body.empty());
}

}  // namespace
