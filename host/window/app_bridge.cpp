/*
 * Adapts the core's dispatch to the window's IpcDispatch: it copies the request's fields, marks
 * uploads by command name, calls dispatch directly and translates the reply's kind back.
 */
#include "host/window/app_bridge.h"

#include "app/dispatch/dispatch.h"

IpcDispatch app_bridge(App& app) {
  // Holds app by reference, so app must outlive the returned callable.
  return [&app](const IpcRequest& r) {
    Request req;
    req.cmd = r.cmd;
    req.args = r.args;
    req.body = r.body;
    req.file_name = r.file_name;
    req.upload = ipc_is_upload(r.cmd);
    Reply rep = dispatch(app, req);
    IpcReply out;
    out.json = std::move(rep.json);
    switch (rep.kind) {
      case Reply::Kind::Ok: out.kind = IpcReply::Kind::Ok; break;
      case Reply::Kind::Failed: out.kind = IpcReply::Kind::Failed; break;
      case Reply::Kind::NotHandled: out.kind = IpcReply::Kind::NotHandled; break;
    }
    return out;
  };
}
