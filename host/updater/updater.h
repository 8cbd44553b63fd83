#pragma once
// The updater: fetches the manifest and the new executable over HTTPS,
// verifies the signature and puts the new file in place of the program.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "host/updater/update_manifest.h"
#include "host/webhost/app_config.h"

// A newer update, or nothing when the manifest offers none newer than current.
std::expected<std::optional<UpdateInfo>, std::string> update_check(const UpdaterConfig& cfg,
                                                                    const std::string& current_version);

struct DownloadEvents {
  std::function<void(std::optional<uint64_t> content_length)> started;
  std::function<void(size_t chunk_length)> progress;
  std::function<void()> finished;
};

// Downloads the package of update, checks it against the configured key and
// renames it over program_path. On any failure program_path is left as it was.
std::expected<void, std::string> update_download_and_install(const UpdaterConfig& cfg, const UpdateInfo& update,
                                                             const std::string& program_path,
                                                             const DownloadEvents& events);

// Fetches an HTTPS address (redirects only to HTTPS too) into memory.
std::expected<std::string, std::string> https_get(const UpdaterConfig& cfg, const std::string& url, size_t max_bytes,
                                                  const DownloadEvents* events);
