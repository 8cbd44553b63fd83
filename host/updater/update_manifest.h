#pragma once
// The update manifest latest.json and the comparison of versions.
#include <expected>
#include <optional>
#include <string>

struct UpdateInfo {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;  // the whole minisign signature file (decoded from the manifest's Base64)
};

// Reads the manifest and the entry of one platform.
std::expected<UpdateInfo, std::string> update_manifest_parse(const std::string& text, const std::string& platform);

// -1, 0 or 1 as a is older, the same or newer than b; nothing when either is
// not a version "MAJOR.MINOR.PATCH" (an optional leading "v" and a
// "-prerelease" suffix, which sorts before the plain version).
std::optional<int> version_compare(const std::string& a, const std::string& b);
