#include "app/ipc/ipc_lines.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/dispatch/dispatch.h"
#include "import/import_source.h"
#include "import/upload_limit.h"
#include "ledger/core/text.h"

namespace {

std::string err_json(std::string_view text) { return json_dump(Json(std::string(text))); }

// The answer of one request line: ok with the answer's JSON, or not with
// an error text's JSON string.
struct Answer {
  bool ok = false;
  std::string json;
};

Answer failed(std::string_view text) { return {false, err_json(text)}; }

// The file's bytes as an upload's body. A file above the upload limit is
// refused whole, never cut: by its size when it has one, else once one byte
// past the limit has been read, so that no more than that is ever held.
std::optional<std::string> read_upload(std::ifstream& f, const std::string& path, Answer& refusal) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  RequestBody got = request_body_read(ec ? std::nullopt : std::optional<std::uint64_t>(size),
                                      [&f](char* into, std::size_t room) -> std::int64_t {
                                        f.read(into, static_cast<std::streamsize>(room));
                                        return f.bad() ? -1 : f.gcount();
                                      });
  if (got.failed) {
    refusal = failed("cannot read the file " + path);
    return std::nullopt;
  }
  if (got.too_large) {
    refusal = failed(kUploadTooLargeText);
    return std::nullopt;
  }
  return std::move(got.bytes);
}

Answer answer_of(App& app, std::string_view line) {
  if (!json_depth_within(line))
    return failed("the request nests deeper than " + std::to_string(kJsonMaxDepth) + " levels");
  // The reader's own message would quote the line, and with it a password.
  Json j = Json::parse(line.begin(), line.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return failed("the request is not one JSON object");
  auto cmd = j.find("cmd");
  if (cmd == j.end() || !cmd->is_string()) return failed("the request has no \"cmd\" text");

  Request req;
  req.cmd = cmd->get<std::string>();
  if (auto args = j.find("args"); args != j.end() && !args->is_null()) req.args = *args;
  if (auto file = j.find("file"); file != j.end()) {
    if (!file->is_string()) return failed("\"file\" must be a path");
    const std::string path = file->get<std::string>();
    std::ifstream f(path, std::ios::binary);
    if (!f) return failed("cannot read the file " + path);
    Answer refusal;
    auto body = read_upload(f, path, refusal);
    if (!body) return refusal;
    req.body = std::move(*body);
    req.upload = true;
    if (auto name = j.find("name"); name != j.end() && name->is_string()) req.file_name = name->get<std::string>();
  }

  Reply r = dispatch(app, req);
  switch (r.kind) {
    case Reply::Kind::Ok: return {true, std::move(r.json)};
    case Reply::Kind::Failed: return {false, std::move(r.json)};
    case Reply::Kind::NotHandled: break;
  }
  return failed("command " + req.cmd + " not found");
}

}  // namespace

std::string ipc_line(App& app, std::string_view line) {
  Answer a = answer_of(app, line);
  return (a.ok ? "{\"ok\":" : "{\"err\":") + a.json + "}";
}

int ipc_run(App& app, std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (trim_view(line).empty()) continue;
    // Written in its pieces: an answer of a hundred megabytes is not copied
    // once more to be framed.
    Answer a = answer_of(app, line);
    out << (a.ok ? "{\"ok\":" : "{\"err\":") << a.json << "}\n" << std::flush;
  }
  return 0;
}
