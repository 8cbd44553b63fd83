/*
 * Finds, downloads and installs a new version of the program, with libcurl as the HTTP client. A
 * check walks the configured endpoints, parses the manifest text and compares versions; an install
 * takes the resulting UpdateInfo, fetches its package into memory, verifies the signature over
 * those bytes and only then touches the disk. Both go through https_get, whose Sink collects the
 * body, enforces the size limit and passes progress to the caller's events.
 */
#include "host/updater/updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/updater/minisign.h"

namespace {

constexpr size_t manifest_limit = 1u << 20;
constexpr size_t package_limit = 512u << 20;

struct Sink {
  std::string data;
  size_t max_bytes = 0;
  bool too_big = false;
  bool started = false;
  CURL* curl = nullptr;
  const DownloadEvents* events = nullptr;
};

size_t on_data(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* s = static_cast<Sink*>(user);
  size_t n = size * nmemb;
  // The length is known only once the headers have come, so started is raised from the first call
  // for the body. curl answers -1 for an unknown length, which becomes nullopt.
  if (s->events && !s->started) {
    s->started = true;
    curl_off_t len = -1;
    curl_easy_getinfo(s->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    if (s->events->started) s->events->started(len >= 0 ? std::optional<uint64_t>(len) : std::nullopt);
  }
  // A body of exactly max_bytes passes. With the manifest limit of 1048576, 1048000 bytes held
  // plus a chunk of 1000 gives 1049000, and the 0 returned makes curl abort the transfer.
  if (s->data.size() + n > s->max_bytes) {
    s->too_big = true;
    return 0;
  }
  s->data.append(ptr, n);
  if (s->events && s->events->progress) s->events->progress(n);
  return n;
}

bool curl_ready() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace

std::expected<std::string, std::string> https_get(const UpdaterConfig& cfg, const std::string& url, size_t max_bytes,
                                                  const DownloadEvents* events) {
  if (!url.starts_with("https://")) return std::unexpected("updates are fetched over HTTPS only");
  if (!curl_ready()) return std::unexpected("the HTTP client did not start");
  CURL* c = curl_easy_init();
  if (!c) return std::unexpected("the HTTP client did not start");
  Sink sink;
  sink.max_bytes = max_bytes;
  sink.curl = c;
  sink.events = events;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // The prefix test above covers only the first address; this holds redirects to HTTPS as well.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // No total time limit is set: a slow download may go on, but one below 1 byte per second for 60
  // seconds is dropped.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  if (!cfg.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, cfg.ca_file.c_str());
  char err[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
  CURLcode rc = curl_easy_perform(c);
  curl_easy_cleanup(c);
  // Tested before rc, since the refused write also makes curl report an error, and the size is the
  // clearer reason.
  if (sink.too_big) return std::unexpected("the download is larger than allowed");
  if (rc != CURLE_OK) {
    return std::unexpected(std::string("download failed: ") + (err[0] ? err : curl_easy_strerror(rc)));
  }
  return std::move(sink.data);
}

std::expected<std::optional<UpdateInfo>, std::string> update_check(const UpdaterConfig& cfg,
                                                                    const std::string& current_version) {
  if (cfg.endpoints.empty()) return std::unexpected("no update address is configured");
  std::string last_error;
  for (const auto& endpoint : cfg.endpoints) {
    auto text = https_get(cfg, endpoint, manifest_limit, nullptr);
    if (!text) {
      // Only a failed fetch moves on to the next endpoint; a manifest that arrives but does not
      // parse ends the check.
      last_error = text.error();
      continue;
    }
    auto info = update_manifest_parse(*text, cfg.platform);
    if (!info) return std::unexpected(info.error());
    auto cmp = version_compare(info->version, current_version);
    if (!cmp) return std::unexpected("the update manifest has no valid version");
    if (*cmp <= 0) return std::optional<UpdateInfo>();
    return std::optional<UpdateInfo>(*info);
  }
  return std::unexpected(last_error);
}

std::expected<void, std::string> update_download_and_install(const UpdaterConfig& cfg, const UpdateInfo& update,
                                                             const std::string& program_path,
                                                             const DownloadEvents& events) {
  if (cfg.pubkey.empty()) return std::unexpected("no update key is configured");
  auto key = minisign_key_parse(cfg.pubkey);
  if (!key) return std::unexpected(key.error());
  auto bytes = https_get(cfg, update.url, package_limit, &events);
  if (!bytes) return std::unexpected(bytes.error());
  // Signals the end of the transfer only; verification and installation may still fail.
  if (events.finished) events.finished();
  if (auto ok = minisign_verify(*key, update.signature, *bytes); !ok) return std::unexpected(ok.error());

  // The new file is written beside the program, so the final rename stays on
  // one file system and replaces the program in one step.
  namespace fs = std::filesystem;
  fs::path target(program_path);
  std::string tmpl = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  // mkstemp fills in the X's within tmpl, so from here tmpl names the real file for rename and
  // unlink.
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return std::unexpected("cannot write the update beside the program");
  bool ok = true;
  size_t off = 0;
  while (ok && off < bytes->size()) {
    ssize_t n = ::write(fd, bytes->data() + off, bytes->size() - off);
    if (n <= 0) ok = false;
    else off += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so the program's name does not move onto contents still
  // unwritten. mkstemp creates the file with mode 0600, hence the chmod.
  ok = ok && ::fsync(fd) == 0 && ::fchmod(fd, 0755) == 0;
  // close stands first so that the descriptor is released even when ok is already false.
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmpl.c_str(), program_path.c_str()) != 0) {
    ::unlink(tmpl.c_str());
    return std::unexpected("cannot put the update in place of the program");
  }
  return {};
}
