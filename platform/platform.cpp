/*
 * Finds per-user folders from the environment and GLib, and passes links and paths to the desktop.
 * Paths become file URIs first, so opening a path ends in the same launch call as opening a link.
 * Showing a file tries the session bus and falls back to opening the parent folder. GLib failures
 * are turned into text or lead to a fallback.
 */
#include "platform/platform.h"

#include <gio/gio.h>
#include <glib.h>

#include <cstdlib>

namespace {

// GLib hands out errors and strings that the caller frees.
struct ErrorGuard {
  // Must be null when its address goes to a GLib call, so each call here gets a guard of its own.
  GError* e = nullptr;
  ~ErrorGuard() {
    if (e) g_error_free(e);
  }
  std::string text() const { return e && e->message ? e->message : "unknown error"; }
};

struct StringGuard {
  gchar* s = nullptr;
  // g_free accepts null, so a failed conversion needs no test here.
  ~StringGuard() { g_free(s); }
};

std::optional<std::filesystem::path> home_dir() {
  // Read each time rather than through g_get_home_dir, which caches.
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h);
  if (const gchar* h = g_get_home_dir(); h && *h) return std::filesystem::path(h);
  return std::nullopt;
}

std::expected<std::string, std::string> file_uri(const std::filesystem::path& path) {
  std::error_code ec;
  // g_filename_to_uri refuses relative paths, so the path is made absolute against the current
  // directory first.
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (ec) return std::unexpected(ec.message());
  ErrorGuard err;
  StringGuard uri{g_filename_to_uri(abs.c_str(), nullptr, &err.e)};
  if (!uri.s) return std::unexpected(err.text());
  return std::string(uri.s);
}

}  // namespace

std::optional<std::filesystem::path> platform_data_dir() {
  // The XDG rule: a relative value is invalid and ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x);
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / ".local" / "share";
}

std::optional<std::filesystem::path> platform_downloads_dir() {
  // GLib owns this string, so it is copied into a path and not freed; it is null when no such
  // folder is configured.
  if (const gchar* d = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); d && *d)
    return std::filesystem::path(d);
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / "Downloads";
}

std::expected<void, std::string> platform_open_uri(const std::string& uri) {
  ErrorGuard err;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &err.e)) return std::unexpected(err.text());
  return {};
}

std::expected<void, std::string> platform_open_path(const std::filesystem::path& path) {
  auto uri = file_uri(path);
  if (!uri) return std::unexpected(uri.error());
  return platform_open_uri(*uri);
}

std::expected<void, std::string> platform_show_in_folder(const std::filesystem::path& path) {
  auto uri = file_uri(path);
  if (!uri) return std::unexpected(uri.error());

  ErrorGuard bus_err;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &bus_err.e);
  if (bus) {
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&items, "s", uri->c_str());
    ErrorGuard call_err;
    // The call takes the floating reference of its parameters.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        &call_err.e);
    // The call is synchronous and waits at most 5000 ms, so the bus reference can go before the
    // reply is looked at.
    g_object_unref(bus);
    if (reply) {
      g_variant_unref(reply);
      return {};
    }
  }
  // A bare file name has an empty parent path, so "." stands in for its folder.
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  return platform_open_path(folder);
}
