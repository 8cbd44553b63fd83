/*
 * Turns a saved Access file into AccessData, or into the text that tells the user why not.
 * access_read goes from cheap checks to costly ones: the two names, the first 19 bytes, then the
 * helper's run. It judges that run in steps: how the process ended, whether its output parses,
 * whether it reports a failure, whether the shop's tables are there. Only an answer that passes
 * them all reaches access_data_build. The text functions keep no state, so they can be called
 * without a file.
 */
#include "import/access/access_read.h"

#include <fstream>

#include "import/access/access_tables.h"
#include "import/access/access_texts.h"

namespace {

// Compares bytes, so a space or an Arabic letter (two bytes above 0x7f) is refused:
// "import-access.mdb" passes, ".mdb" and "-x.mdb" do not.
bool plain_name(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Touches only the bytes of A to Z, whatever the locale, so UTF-8 text in a driver's message stays
// intact.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string joined(const std::vector<std::string>& names, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += sep;
    out += names[i];
  }
  return out;
}

}  // namespace

bool access_header_ok(std::string_view head) {
  // The marker is 15 characters after 4 bytes, hence 19; without this check substr would throw on
  // fewer than 4 bytes.
  if (head.size() < 19) return false;
  std::string_view id = head.substr(4, 15);
  return id == "Standard Jet DB" || id == "Standard ACE DB";
}

bool access_driver_name_ok(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and would be refused as
    // control characters.
    if (c == ';' || c == '{' || c == '}' || c == '=' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::string access_connect_text(std::string_view state, std::string_view message) {
  // unixODBC answers a driver that is not registered with "Can't open lib".
  if (state == "IM002" || state == "IM003" || contains(message, "Can't open lib")) {
    return std::string(kAccessDriverMissing);
  }
  // The order decides when a message fits two cases: "Cannot open database: bad password" gets the
  // password text, not the damaged one.
  if (contains(ascii_lower(message), "password")) return std::string(kAccessPassword);
  if (contains(message, "Cannot open database") || contains(message, "Unrecognized database format") ||
      contains(message, "not a database")) {
    return std::string(kAccessDamaged);
  }
  return "مقدرناش نفتح ملف Access: " + std::string(message) + " (" + std::string(state) + ")";
}

std::string access_failure_text(const ReaderFailure& f) {
  // A failure the driver left no diagnostic for: it printed its reason (an
  // unknown version byte, a page it could not read) to its own error stream.
  const bool unexplained = f.state.empty() && f.message == kOdbcUnknownError;
  switch (f.stage) {
    case ReaderFailure::Stage::Alloc: return std::string(kOdbcUnavailable);
    case ReaderFailure::Stage::Connect:
      return unexplained ? std::string(kAccessDamaged) : access_connect_text(f.state, f.message);
    case ReaderFailure::Stage::Tables: return unexplained ? std::string(kAccessDamaged) : f.message;
    case ReaderFailure::Stage::Read:
      return unexplained ? std::string(kAccessDamaged) : "قراية الجدول " + f.table + ": " + f.message;
    case ReaderFailure::Stage::Damaged: return std::string(kAccessDamaged);
  }
  // Reached only when the stage is none of the values above.
  return f.message;
}

std::string access_tables_text(const ReaderTables& t) {
  // An encrypted file opens and lists nothing, not even the driver's own
  // tables, which a sound file has however empty it is.
  if (t.tables.empty() && t.system.empty()) return std::string(kAccessDamagedOrPassword);
  // Only the required tables refuse a file; access_data_build notes the optional ones it lacks.
  auto missing = missing_tables(t.tables);
  if (!missing.empty()) {
    return "الملف ده مش من برنامج المحل القديم (ناقص الجداول: " + joined(missing, "، ") +
           "). لو ده برنامج Access تاني، صدّر الجداول لـ Excel واستوردها كقوايم.";
  }
  return {};
}

Result<AccessData> access_read(const std::filesystem::path& file, const AccessReading& how) {
  if (!plain_name(file.filename().string())) return invalid(kAccessDamaged);
  if (!access_driver_name_ok(how.driver)) return invalid(kAccessDriverMissing);
  {
    // The block closes the stream before the helper starts. A file shorter than 19 bytes makes
    // read set the fail state, so `!in` refuses it.
    std::ifstream in(file, std::ios::binary);
    char head[19] = {};
    in.read(head, sizeof head);
    if (!in || !access_header_ok(std::string_view(head, sizeof head))) return invalid(kAccessDamaged);
  }
  // The bare file name is enough because the helper runs in the file's folder. The order is fixed:
  // file, driver, then the tables to read.
  std::vector<std::string> args = {file.filename().string(), how.driver};
  for (std::string_view t : kAccessReadOrder) args.emplace_back(t);
  ReaderRun run = reader_run(how.helper, args, file.parent_path(), how.limits);
  if (run.end == ReaderRun::End::NotStarted) return invalid(kOdbcUnavailable);
  // Must come before the general test below, or an output over the limit would be reported as a
  // damaged file.
  if (run.end == ReaderRun::End::TooLarge) return invalid(kAccessTooLarge);
  // A crash, a hang or a failing exit of the driver on this file.
  if (run.end != ReaderRun::End::Exited || run.code != 0) return invalid(kAccessDamaged);
  // `answer` owns what `f` and `tables` point into, so it has to live until the conversion is
  // done.
  auto answer = reader_answer_parse(run.out);
  if (!answer) return invalid(kAccessDamaged);
  if (const auto* f = std::get_if<ReaderFailure>(&*answer)) return invalid(access_failure_text(*f));
  const auto& tables = std::get<ReaderTables>(*answer);
  // An empty text means that nothing is refused.
  if (std::string refusal = access_tables_text(tables); !refusal.empty()) return invalid(refusal);
  return access_data_build(tables.tables, tables.read);
}
