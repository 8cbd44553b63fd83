#pragma once
// Everything the window answers under its own scheme, away from GTK so it can
// be tested: the embedded files, the command calls and the host facilities.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/webhost/assets.h"
#include "host/webhost/ipc.h"

struct SchemeRequest {
  std::string method;     // "GET", "POST", ...
  std::string uri;        // the whole address, varlo://localhost/...
  std::string body;
  std::string file_name;  // the "x-file-name" header, empty when absent
  bool from_main_view = false;
  std::string page_uri;   // the address of the page that asks
  bool body_too_large = false;  // the body was above the upload limit and was not kept
};

struct SchemeReply {
  int status = 200;
  std::string content_type;
  std::string body;
};

using SchemeRespond = std::function<void(SchemeReply)>;

// A host facility ("updater.check", ...) answers through respond, possibly
// later and from the main loop.
using HostFacility = std::function<void(const std::string& name, const std::string& body, SchemeRespond respond)>;

struct SchemeRoutes {
  std::span<const EmbeddedFile> assets;
  IpcDispatch dispatch;
  HostFacility host;
  std::vector<std::string> host_grants;
  std::string dev_url;  // a development page that may call too, empty when none
};

// Answers one request through respond (at once, except for host facilities,
// which answer when they are done).
void scheme_route(const SchemeRoutes& routes, const SchemeRequest& req, const SchemeRespond& respond);
