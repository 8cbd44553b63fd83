/*
 * Turns one request under the program's scheme into a reply. scheme_route first checks the address
 * and the asking view, then splits by path: /ipc/ goes through run_command to the dispatcher,
 * /host/ to a granted host facility, and the rest to the embedded files. Calls also need an
 * allowed page and POST.
 */
#include "host/webhost/scheme_route.h"

#include <algorithm>

#include "host/webhost/navigation.h"
#include "import/upload_limit.h"

namespace {

constexpr const char* json_type = "application/json";

SchemeReply json_error(int status, const std::string& text) {
  return {status, json_type, json_dump(Json(text))};
}

// The path of a varlo://localhost/ address, without query or fragment.
std::string path_of(const std::string& uri) {
  std::string rest = uri.substr(app_origin.size() - 1);  // keeps the leading '/'
  auto cut = rest.find_first_of("?#");
  if (cut != std::string::npos) rest.resize(cut);
  return rest;
}

bool page_may_call(const SchemeRoutes& routes, const SchemeRequest& req) {
  if (!req.from_main_view) return false;
  if (is_app_page(req.page_uri)) return true;
  return !routes.dev_url.empty() && req.page_uri.starts_with(routes.dev_url);
}

SchemeReply run_command(const SchemeRoutes& routes, const std::string& cmd, const SchemeRequest& req) {
  // A body above the limit was never held: refused whole, not cut.
  if (req.body_too_large) {
    if (ipc_is_upload(cmd)) return json_error(413, std::string(kUploadTooLargeText));
    return json_error(413, "invalid args for command `" + cmd + "`: the body is larger than " +
                             std::to_string(kMaxUploadBytes >> 20) + " MiB");
  }
  IpcRequest call;
  call.cmd = cmd;
  if (ipc_is_upload(cmd)) {
    call.body = req.body;
    // Upload bytes are passed on unparsed. For other commands an empty body is accepted and leaves
    // args as the empty object.
    call.file_name = req.file_name;
  } else if (!req.body.empty()) {
    // The depth is checked before parsing, so a body nested too deeply is refused before a tree is
    // built from it.
    if (!json_depth_within(req.body))
      return json_error(400, "invalid args for command `" + cmd + "`: the body nests deeper than " +
                                 std::to_string(kJsonMaxDepth) + " levels");
    // The false turns exceptions off; a syntax error comes back as a discarded value instead.
    Json args = Json::parse(req.body, nullptr, false);
    if (args.is_discarded() || !args.is_object()) {
      return json_error(400, "invalid args for command `" + cmd + "`: the body is not a JSON object");
    }
    call.args = std::move(args);
  }
  if (!routes.dispatch) return json_error(404, "command " + cmd + " not found");
  IpcReply r = routes.dispatch(call);
  switch (r.kind) {
    case IpcReply::Kind::Ok:
      // An empty answer is sent as null, so that the page still receives valid JSON.
      return {200, json_type, r.json.empty() ? std::string("null") : std::move(r.json)};
    case IpcReply::Kind::Failed:
      return {400, json_type, std::move(r.json)};
    case IpcReply::Kind::NotHandled:
      break;
  }
  // Reached when the dispatcher does not know the command; the answer is the same as with no
  // dispatcher at all.
  return json_error(404, "command " + cmd + " not found");
}

}  // namespace

void scheme_route(const SchemeRoutes& routes, const SchemeRequest& req, const SchemeRespond& respond) {
  if (!is_app_page(req.uri)) {
    respond(json_error(404, "not found"));
    return;
  }
  if (!req.from_main_view) {
    respond(json_error(403, "this view may not use the program"));
    return;
  }
  std::string path = path_of(req.uri);

  if (path.starts_with("/ipc/") || path.starts_with("/host/")) {
    if (!page_may_call(routes, req)) {
      respond(json_error(403, "only the program's own page may call"));
      return;
    }
    if (req.method != "POST") {
      respond(json_error(405, "calls use POST"));
      return;
    }
    if (path.starts_with("/ipc/")) {
      std::string cmd = path.substr(5);
      if (cmd.empty()) {
        respond(json_error(404, "no command named"));
        return;
      }
      respond(run_command(routes, cmd, req));
      return;
    }
    // Drops the 6 characters of "/host/": "/host/updater.check" gives "updater.check", which must
    // equal a grant exactly.
    std::string facility = path.substr(6);
    bool granted = std::find(routes.host_grants.begin(), routes.host_grants.end(), facility) !=
                   routes.host_grants.end();
    if (!granted || !routes.host) {
      respond(json_error(403, facility + " not allowed"));
      return;
    }
    // From here the facility owns the answer and may call respond after this function has
    // returned.
    routes.host(facility, req.body, respond);
    return;
  }

  if (req.method != "GET" && req.method != "HEAD") {
    respond(json_error(405, "files are read with GET"));
    return;
  }
  auto bytes = asset_read(routes.assets, path);
  if (!bytes) {
    respond({404, "text/plain; charset=utf-8", "not found"});
    return;
  }
  // HEAD takes the same lookup as GET, so status and type agree; only the body is left empty.
  respond({200, content_type_for(path), req.method == "HEAD" ? std::string() : std::move(*bytes)});
}
