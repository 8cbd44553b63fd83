#include "app/ipc/ipc_lines.h"

#include <fstream>
#include <sstream>

#include "app/dispatch/dispatch.h"
#include "import/workbook/limits.h"
#include "ledger/core/text.h"

namespace {

std::string err_line(std::string_view text) { return "{\"err\":" + json_dump(Json(std::string(text))) + "}"; }

}  // namespace

std::string ipc_line(App& app, std::string_view line) {
  if (!json_depth_within(line))
    return err_line("the request nests deeper than " + std::to_string(kJsonMaxDepth) + " levels");
  // The reader's own message would quote the line, and with it a password.
  Json j = Json::parse(line.begin(), line.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return err_line("the request is not one JSON object");
  auto cmd = j.find("cmd");
  if (cmd == j.end() || !cmd->is_string()) return err_line("the request has no \"cmd\" text");

  Request req;
  req.cmd = cmd->get<std::string>();
  if (auto args = j.find("args"); args != j.end() && !args->is_null()) req.args = *args;
  if (auto file = j.find("file"); file != j.end()) {
    if (!file->is_string()) return err_line("\"file\" must be a path");
    const std::string path = file->get<std::string>();
    std::ifstream f(path, std::ios::binary);
    if (!f) return err_line("cannot read the file " + path);
    // One byte past the upload limit is enough for the command to refuse
    // the file; a larger one is never read whole.
    char chunk[1 << 16];
    while (req.body.size() <= kMaxUploadBytes && f.read(chunk, sizeof chunk).gcount() > 0)
      req.body.append(chunk, static_cast<std::size_t>(f.gcount()));
    if (f.bad()) return err_line("cannot read the file " + path);
    req.upload = true;
    if (auto name = j.find("name"); name != j.end() && name->is_string()) req.file_name = name->get<std::string>();
  }

  Reply r = dispatch(app, req);
  switch (r.kind) {
    case Reply::Kind::Ok: return "{\"ok\":" + r.json + "}";
    case Reply::Kind::Failed: return "{\"err\":" + r.json + "}";
    case Reply::Kind::NotHandled: break;
  }
  return err_line("command " + req.cmd + " not found");
}

int ipc_run(App& app, std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (trim_view(line).empty()) continue;
    out << ipc_line(app, line) << '\n' << std::flush;
  }
  return 0;
}
