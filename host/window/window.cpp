/*
 * Hosts the web view in a GTK window and connects WebKit's callbacks to the program. A request on
 * the varlo scheme is unpacked, passed to scheme_route and answered through finish, at once or
 * later. Update work runs on a background thread and returns to the GTK loop through run_on_main
 * before it touches the page. One Window holds the shared state and is handed by raw pointer to
 * the handlers, so window_open fills it in before loading the page.
 */
#include "host/window/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <clocale>
#include <memory>
#include <optional>
#include <thread>

#include "host/updater/updater.h"
#include "host/webhost/navigation.h"
#include "host/webhost/scheme_route.h"
#include "host/window/main_thread.h"
#include "import/upload_limit.h"

// Lives on the heap at a fixed address, since signal handlers and routes.host keep raw pointers to
// it. The two widget pointers stay null until window_open creates the widgets.
struct Window {
  AppConfig cfg;
  WindowOptions opts;
  ProgramImage image;
  SchemeRoutes routes;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // Set while an install is running. host_facility claims it with an exchange, and the job's last
  // step on the main loop clears it.
  std::atomic<bool> updating{false};
};

namespace {


// Turns a reply into a WebKit response. g_bytes_new copies the body, so r need not outlive the
// call.
void finish(WebKitURISchemeRequest* request, const std::string& csp, const SchemeReply& r) {
  GBytes* bytes = g_bytes_new(r.body.data(), r.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The stream keeps its own reference to the bytes, and the response one to the stream, so the
  // local references can be dropped straight away.
  g_bytes_unref(bytes);
  // The length is given explicitly, so a body with NUL bytes is sent whole.
  WebKitURISchemeResponse* resp = webkit_uri_scheme_response_new(stream, static_cast<gint64>(r.body.size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(resp, static_cast<guint>(r.status), nullptr);
  webkit_uri_scheme_response_set_content_type(resp, r.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
  soup_message_headers_append(headers, "Content-Type", r.content_type.c_str());
  // Tells the engine to keep to the declared type instead of guessing one from the content.
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  // The response takes ownership of the headers, which is why they are not freed here.
  webkit_uri_scheme_response_set_http_headers(resp, headers);
  webkit_uri_scheme_request_finish_with_response(request, resp);
  g_object_unref(resp);
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* w = static_cast<Window*>(data);
  SchemeRequest req;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  req.method = method ? method : "GET";
  req.uri = webkit_uri_scheme_request_get_uri(request);
  WebKitWebView* v = webkit_uri_scheme_request_get_web_view(request);
  // Compares the view itself, not its address. The null test matters because w->view is null too
  // until the view exists.
  req.from_main_view = v != nullptr && v == w->view;
  const char* page = v ? webkit_web_view_get_uri(v) : nullptr;
  req.page_uri = page ? page : "";
  // Stays empty when no length was announced, so an unknown length is not mistaken for a length of
  // 0.
  std::optional<std::uint64_t> announced;
  if (SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(request)) {
    if (const char* name = soup_message_headers_get_one(h, "x-file-name")) req.file_name = name;
    // libsoup's content length is meaningful only with this encoding, so the encoding is tested
    // first.
    if (soup_message_headers_get_encoding(h) == SOUP_ENCODING_CONTENT_LENGTH)
      announced = static_cast<std::uint64_t>(soup_message_headers_get_content_length(h));
  }
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    // Reads in the handler itself. The callback returns the byte count, 0 at the end of the stream
    // and -1 on an error.
    RequestBody got = request_body_read(announced, [body](char* into, std::size_t room) -> std::int64_t {
      return g_input_stream_read(body, into, room, nullptr, nullptr);
    });
    req.body = std::move(got.bytes);
    req.body_too_large = got.too_large;
    g_object_unref(body);
  }
  // The answer may come after this handler returns, so the request needs a reference of its own. A
  // shared_ptr holds it because the callback must be copyable; the last copy to go releases the
  // request.
  g_object_ref(request);
  auto held = std::shared_ptr<WebKitURISchemeRequest>(request, [](WebKitURISchemeRequest* r) { g_object_unref(r); });
  std::string csp = w->cfg.csp;
  scheme_route(w->routes, req, [held, csp](SchemeReply r) { finish(held.get(), csp, r); });
}

// The page hears of a download's progress through the function it registers.
void host_event(Window* w, const std::string& name, const std::string& payload_json) {
  // The && makes the event a no-op while the page has registered no function. The name is quoted
  // here, but payload_json goes in as it stands and must already be valid JSON.
  std::string script = "window.__varloHostEvent && window.__varloHostEvent(" + json_dump(Json(name)) + ", " +
                       payload_json + ");";
  // WebKit must be called on the GTK main thread, so the download callbacks get here through
  // run_on_main.
  webkit_web_view_evaluate_javascript(w->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

SchemeReply json_reply(int status, const Json& value) { return {status, "application/json", json_dump(value)}; }

Json update_json(const UpdateInfo& u, const std::string& current) {
  return Json{{"version", u.version}, {"current_version", current}, {"notes", u.notes}, {"pub_date", u.pub_date}};
}

// Restart is answered here at once; the other names go to a background thread. A name that is
// neither restart nor install is handled as an update check, so a newly granted facility needs its
// own branch.
void host_facility(Window* w, const std::string& name, const std::string&, SchemeRespond respond) {
  if (name == "process.restart") {
    // An answer goes out only if process_restart returns, and what it returned becomes the text of
    // a 500.
    respond(json_reply(500, Json(process_restart(w->image))));
    return;
  }
  bool install = name == "updater.download_and_install";
  // The exchange tests and sets in one step: a first install sees false and goes on, a second sees
  // true and gets 409. Because of the short circuit, a check leaves the flag alone.
  if (install && w->updating.exchange(true)) {
    respond(json_reply(409, Json("an update is already being installed")));
    return;
  }
  // Copied on the main thread, so the background thread does not read the configuration through w.
  UpdaterConfig ucfg = w->cfg.updater;
  std::string version = w->cfg.version;
  std::string program = w->image.path;
  std::thread([w, ucfg, version, program, install, respond] {
    // The result has three cases: an error, no newer update, or an update. A check answers the
    // second with 200 and null, while an install answers it with 400.
    auto found = update_check(ucfg, version);
    SchemeReply reply;
    if (!found) {
      reply = json_reply(400, Json(found.error()));
    } else if (!install) {
      reply = json_reply(200, *found ? update_json(**found, version) : Json(nullptr));
    } else if (!*found) {
      reply = json_reply(400, Json("no newer update is offered"));
    } else {
      // These callbacks hand their values by copy to the main loop. Progress reports the size of
      // one chunk, not a running total, so the page adds them up.
      DownloadEvents ev;
      ev.started = [w](std::optional<uint64_t> len) {
        Json p{{"content_length", len ? Json(*len) : Json(nullptr)}};
        run_on_main([w, p] { host_event(w, "started", json_dump(p)); });
      };
      ev.progress = [w](size_t n) {
        run_on_main([w, n] { host_event(w, "progress", json_dump(Json{{"chunk_length", n}})); });
      };
      ev.finished = [w] { run_on_main([w] { host_event(w, "finished", "null"); }); };
      auto done = update_download_and_install(ucfg, **found, program, ev);
      reply = done ? json_reply(200, Json(nullptr)) : json_reply(400, Json(done.error()));
    }
    // The flag is cleared before the answer goes out, so a page that retries on hearing it does
    // not meet a 409. Only an install clears it; otherwise a check that ended meanwhile would let
    // a second install start.
    run_on_main([w, install, respond, reply] {
      if (install) w->updating = false;
      respond(reply);
    });
  }).detach();
}

// TRUE means the decision was made here, FALSE leaves it to WebKit's default. New windows are
// refused outright, navigations go through navigation_allowed, and other decision types get the
// default.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* r = webkit_navigation_action_get_request(action);
    const char* uri = r ? webkit_uri_request_get_uri(r) : nullptr;
    // Sub-frames get the same rule: nothing from outside replaces any part of the page.
    if (!uri || !navigation_allowed(uri, w->cfg.dev_url)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// Returning null tells WebKit that no view was made, so a script's request for a new window comes
// to nothing.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Prints silently to the PDF file named for the tests.
void print_to_file(WebKitPrintOperation* op, const std::string& path) {
  GtkPrintSettings* s = gtk_print_settings_new();
  gtk_print_settings_set_printer(s, "Print to File");
  // The setting takes a URI, not a path. The path must be absolute, as GLib makes no file URI from
  // a relative one.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(uri);
  webkit_print_operation_set_print_settings(op, s);
  g_object_unref(s);
  // Prints without a dialog, using the settings attached above, so it has to come last.
  webkit_print_operation_print(op);
}

// Every printout is laid out for A4 with 14 mm margins: the page splits its
// long tables into pages of that size itself (numbered, each with its head
// row), so the dialog starts there.
void set_a4_page(WebKitPrintOperation* op) {
  GtkPageSetup* page = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(page, a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_orientation(page, GTK_PAGE_ORIENTATION_PORTRAIT);
  // With 14 mm on each side, A4's 210 by 297 mm leaves 182 by 269 mm for content.
  gtk_page_setup_set_top_margin(page, 14, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(page, 14, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(page, 14, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(page, 14, GTK_UNIT_MM);
  webkit_print_operation_set_page_setup(op, page);
  g_object_unref(page);
}

// Sets the page size in both cases, then returns FALSE to let the dialog open or TRUE once the
// file print has started.
gboolean on_print(WebKitWebView*, WebKitPrintOperation* op, gpointer data) {
  auto* w = static_cast<Window*>(data);
  set_a4_page(op);
  if (!w->opts.automation || w->opts.print_to.empty()) return FALSE;  // GTK's print dialog
  print_to_file(op, w->opts.print_to);
  return TRUE;
}

// A page under automation never reaches the print signal (the engine drops
// window.print() there so no dialog can stall a test), so the automation run
// hands the page's print call to the host through a message instead.
constexpr const char* automation_print_script =
    "window.print = () => window.webkit.messageHandlers.varloPrint.postMessage(null);";

// Does by hand what the print signal would have done: makes an operation, offers it to on_print,
// and opens the dialog if that declines, as it does when print_to is empty.
void on_print_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  auto* w = static_cast<Window*>(data);
  WebKitPrintOperation* op = webkit_print_operation_new(w->view);
  if (on_print(w->view, op, w) == FALSE) webkit_print_operation_run_dialog(op, GTK_WINDOW(w->window));
  g_object_unref(op);
}

// Gives the driver the existing view, so a test drives the program's own page and not a blank new
// one.
WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Window*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* w = static_cast<Window*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, w->cfg.product_name.c_str());
  webkit_application_info_set_version(info, 0, 1, 1);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), w);
}

// A missing or unreadable icon is passed over and the window opens without it. The pixbuf belongs
// to the loader, so it is used before the loader is released.
void set_icon(GtkWindow* win) {
  auto png = embedded_icon_png();
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return;
  if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader)) {
      gtk_window_set_icon(win, pb);
      gtk_window_set_default_icon(pb);
    }
  } else {
    // A loader must be closed before its last reference goes, on the failure path as well.
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

// Frees the struct but not the widget. It suits window_run, where the loop ends because the widget
// has been destroyed.
struct WindowDeleter {
  void operator()(Window* w) const { delete w; }
};

}  // namespace

Window* window_open(const AppConfig& cfg, IpcDispatch dispatch, const ProgramImage& image, const WindowOptions& opts) {
  auto* w = new Window();
  w->cfg = cfg;
  w->opts = opts;
  w->image = image;
  w->routes.assets = cfg.assets;
  w->routes.dispatch = std::move(dispatch);
  w->routes.host_grants = cfg.host_grants;
  w->routes.dev_url = cfg.dev_url;
  Window* wp = w;
  // Binds the Window into the callback, because host_facility needs its image, its flag and its
  // view.
  w->routes.host = [wp](const std::string& name, const std::string& body, SchemeRespond respond) {
    host_facility(wp, name, body, std::move(respond));
  };

  // The interface keeps its stored keys in the web view's local storage, so
  // the web view's data lives in the user's data folder, not a temporary one.
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), "Varlo", "webview", nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), "Varlo", "webview", nullptr);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir,
                                                                   "base-cache-directory", cache_dir, nullptr);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext* ctx = webkit_web_context_new_with_website_data_manager(data);
  // From here on each object is kept alive by its user: the context holds the data manager, and
  // later the view holds the context.
  g_object_unref(data);
  webkit_web_context_set_automation_allowed(ctx, opts.automation);
  if (opts.automation) g_signal_connect(ctx, "automation-started", G_CALLBACK(on_automation_started), wp);
  // Must be registered before the load at the end, or the first varlo address would have no
  // handler.
  webkit_web_context_register_uri_scheme(ctx, "varlo", on_scheme_request, wp, nullptr);
  WebKitSecurityManager* sec = webkit_web_context_get_security_manager(ctx);
  webkit_security_manager_register_uri_scheme_as_secure(sec, "varlo");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, "varlo");

  // Both properties can be set only at construction, hence g_object_new and no setters later.
  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx, "is-controlled-by-automation",
                                         opts.automation ? TRUE : FALSE, nullptr));
  g_object_unref(ctx);
  WebKitSettings* s = webkit_web_view_get_settings(w->view);
  webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  // The web inspector is available only when a development address is configured.
  webkit_settings_set_enable_developer_extras(s, !cfg.dev_url.empty());
  webkit_settings_set_allow_file_access_from_file_urls(s, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(s, FALSE);
  g_signal_connect(w->view, "decide-policy", G_CALLBACK(on_decide_policy), wp);
  g_signal_connect(w->view, "create", G_CALLBACK(on_create), wp);
  g_signal_connect(w->view, "print", G_CALLBACK(on_print), wp);
  if (opts.automation) {
    WebKitUserContentManager* ucm = webkit_web_view_get_user_content_manager(w->view);
    // Connected before the handler is registered, so no message can arrive unheard.
    g_signal_connect(ucm, "script-message-received::varloPrint", G_CALLBACK(on_print_message), wp);
    webkit_user_content_manager_register_script_message_handler(ucm, "varloPrint");
    // Injected at document start, so window.print is already replaced when the page's own scripts
    // run.
    WebKitUserScript* us = webkit_user_script_new(automation_print_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm, us);
    webkit_user_script_unref(us);
  }

  w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(w->window);
  gtk_window_set_title(win, cfg.window.title.c_str());
  gtk_window_set_default_size(win, cfg.window.width, cfg.window.height);
  GdkGeometry geom{};
  geom.min_width = cfg.window.min_width;
  geom.min_height = cfg.window.min_height;
  gtk_window_set_geometry_hints(win, nullptr, &geom, GDK_HINT_MIN_SIZE);
  gtk_widget_set_size_request(GTK_WIDGET(w->view), cfg.window.min_width, cfg.window.min_height);
  set_icon(win);
  gtk_container_add(GTK_CONTAINER(win), GTK_WIDGET(w->view));
  gtk_widget_show_all(w->window);

  // Comes last, once the scheme, handlers and settings are in place. A development address takes
  // precedence over the embedded page.
  webkit_web_view_load_uri(w->view, cfg.dev_url.empty() ? cfg.window.page.c_str() : cfg.dev_url.c_str());
  return w;
}

WebKitWebView* window_view(Window* w) { return w->view; }

void window_close(Window* w) {
  // The widget goes first, because its handlers carry w and may still run while it is being
  // destroyed.
  gtk_widget_destroy(w->window);
  delete w;
}

int window_run(const AppConfig& cfg, IpcDispatch dispatch, const ProgramImage& image, const WindowOptions& opts) {
  // Reports a missing display instead of ending the process. It also applies the environment's
  // locale, so the numeric locale can be set only after it.
  if (!gtk_init_check(nullptr, nullptr)) {
    g_printerr("cannot open the display\n");
    return 1;
  }
  // GTK takes the locale from the environment; numbers the program reads and
  // writes as text keep the decimal point.
  setlocale(LC_NUMERIC, "C");
  std::unique_ptr<Window, WindowDeleter> w(window_open(cfg, std::move(dispatch), image, opts));
  // Connected here and not in window_open, so a caller running its own loop can close a window
  // without quitting GTK's.
  g_signal_connect(w->window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_main();
  return 0;
}
