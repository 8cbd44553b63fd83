#pragma once
// The desktop around the program, without any window: where the per-user data
// and the Downloads folder are, and handing a link, a file or a folder to the
// desktop's default handler. GLib and GIO only; no shell is ever run.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share. None when neither it nor a home folder is known.
std::optional<std::filesystem::path> platform_data_dir();

// The user's Downloads folder (the XDG user directory), else ~/Downloads.
std::optional<std::filesystem::path> platform_downloads_dir();

// Opens a link (https:, file:, ...) with the desktop's default handler, without
// waiting for it. The error is the desktop's own text.
std::expected<void, std::string> platform_open_uri(const std::string& uri);

// Opens a file or folder with its default handler.
std::expected<void, std::string> platform_open_path(const std::filesystem::path& path);

// Shows the file selected in the file manager (org.freedesktop.FileManager1 over
// the session bus); where no file manager answers, opens its folder instead.
std::expected<void, std::string> platform_show_in_folder(const std::filesystem::path& path);
