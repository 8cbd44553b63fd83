#include "app/commands/access_commands.h"

#include "app/commands/import_preview.h"
#include "app/dispatch/handler_frame.h"
#include "app/json/access_json.h"
#include "import/access/access_upload.h"
#include "import/access/conversion/access_import.h"
#include "import/upload_limit.h"
#include "ledger/core/settings.h"

namespace {

constexpr std::string_view kNoFile = "مفيش ملف";
constexpr std::string_view kNotEmpty =
    "استيراد برنامج Access كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل.";
constexpr std::string_view kOpenFirst = "افتح ملف Access الأول";
// The name of the driver in the ODBC driver manager's list.
constexpr std::string_view kDriverKey = "access_driver";

// The "x-file-name" header lower-cased; a value with a byte outside visible
// ASCII (tab allowed) counts as no name.
std::string upload_name(const std::string& header) {
  std::string out;
  for (char ch : header) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 32 || c > 126) && c != '\t') return {};
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : ch;
  }
  return out;
}

std::filesystem::path data_folder(const std::filesystem::path& backups) {
  return backups.has_parent_path() ? backups.parent_path() : backups;
}

}  // namespace

Reply cmd_import_access_open(const Call& call) {
  AccessReading how = call.app.access;
  Reply checked = with_db(call, [&](Db& db) {
    auto driver = settings_get(db.conn, kDriverKey);
    if (!driver) return reply_error(error_text(driver.error()));
    if (*driver && !(*driver)->empty()) how.driver = **driver;
    return reply_null();
  });
  if (!checked.ok()) return checked;
  // An empty upload is a file all the same: the reading refuses it as damaged.
  if (!call.req.upload) return reply_error(kNoFile);
  // Refused before it is saved: a file cut to the limit would be read in part.
  if (call.req.body.size() > kMaxUploadBytes) return reply_error(kUploadTooLargeText);
  const std::string name = upload_name(call.req.file_name);
  const std::string ext = name.size() >= 4 && name.ends_with(".mdb") ? "mdb" : "accdb";

  // No lock is held while the file is written and read.
  auto saved = access_upload_save(data_folder(call.app.dir.path), ext, call.req.body);
  if (!saved) return reply_error(error_text(saved.error()));
  auto data = access_read(saved->file, how);
  access_upload_remove(*saved);
  if (!data) return reply_error(error_text(data.error()));

  OJson answer = access_summary_to_json(*data);
  std::lock_guard lock(call.app.acc.lock);
  call.app.acc.value.data = std::move(*data);
  return reply_json(answer);
}

Reply cmd_import_access_preview(const Call& call) {
  if (Reply r = preview_check(call, kNotEmpty); !r.ok()) return r;
  std::lock_guard hold(call.app.acc.lock);
  if (!call.app.acc.value.data) return reply_error(kOpenFirst);
  const AccessData& data = *call.app.acc.value.data;
  return preview_build(call.app, "access", [&](Conn& scratch) -> Result<OJson> {
    auto report = access_import(scratch, data);
    if (!report) return fail(report.error());
    return access_report_to_json(*report);
  });
}

Reply cmd_import_access_apply(const Call& call) {
  Reply r = import_apply(call, "access", kNotEmpty);
  if (!r.ok()) return r;
  std::lock_guard hold(call.app.acc.lock);
  call.app.acc.value.data.reset();
  return r;
}

Reply cmd_import_access_close(const Call& call) {
  Reply checked = with_db(call, [](Db&) { return reply_null(); });
  if (!checked.ok()) return checked;
  std::lock_guard lock(call.app.acc.lock);
  call.app.acc.value.data.reset();
  return reply_null();
}
