/*
 * Handles a request to export a report as a workbook, from argument check to reply. The steps run
 * in a fixed order: read the spec, check access, find the Downloads folder, write the file, show
 * it, answer its path. Each failure returns at once, so a refused request leaves no file behind.
 * The desktop calls come in through ExportDesktop, which lets a caller replace them.
 */
#include "app/export/export_command.h"

#include <chrono>

#include "app/dispatch/handler_frame.h"
#include "app/export/export_xlsx.h"
#include "platform/platform.h"

ExportDesktop export_desktop() {
  return {platform_downloads_dir, [](const std::filesystem::path& p) { (void)platform_show_in_folder(p); }};
}

Reply export_xlsx_command(const Call& call, const ExportDesktop& desktop) {
  constexpr std::string_view cmd = "export_xlsx";
  const Json& args = call.req.args;
  // Arguments that are not an object get the same missing-key error as an object without the key.
  auto it = args.is_object() ? args.find("spec") : args.end();
  if (!args.is_object() || it == args.end()) {
    return reply_error(invalid_args_text("spec", cmd, missing_key_text(cmd, "spec")));
  }
  auto spec = export_spec_read(*it);
  if (!spec) return reply_error(invalid_args_text("spec", cmd, spec.error()));

  // The lock is held only for the check; the file work runs without it.
  Reply allowed = with_db(call, [](Db&) { return reply_null(); });
  if (!allowed.ok()) return allowed;

  auto downloads = desktop.downloads ? desktop.downloads() : std::nullopt;
  if (!downloads) return reply_error("unknown path: the Downloads folder cannot be determined");
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(call.app.clock.now().time_since_epoch()).count();
  // A clock set before 1970 gives negative seconds; 0 stands in, so the number in a file name has
  // no minus sign.
  auto path = export_xlsx_write(*spec, *downloads, secs < 0 ? 0 : secs);
  if (!path) return reply_error(path.error());
  if (desktop.show) desktop.show(*path);
  return reply_json(OJson(path->string()));
}

Reply cmd_export_xlsx(const Call& call) { return export_xlsx_command(call, export_desktop()); }
