#pragma once
// The export_xlsx command: reads `spec`, passes the signed-in check, writes
// the workbook into the Downloads folder and shows it in the file manager.
#include <filesystem>
#include <functional>
#include <optional>

#include "app/dispatch/dispatch.h"

// What the command asks of the desktop; tests put their own in.
struct ExportDesktop {
  std::function<std::optional<std::filesystem::path>()> downloads;
  std::function<void(const std::filesystem::path&)> show;  // failures are ignored
};

// The platform's Downloads folder and file manager.
ExportDesktop export_desktop();

Reply export_xlsx_command(const Call& call, const ExportDesktop& desktop);

// The handler of the command table.
Reply cmd_export_xlsx(const Call& call);
