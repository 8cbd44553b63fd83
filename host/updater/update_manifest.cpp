/*
 * Reads the update manifest into an UpdateInfo and orders version numbers. Both go through
 * version_read, so a manifest is refused if its version could not be compared later. The signature
 * is decoded here into the file text that minisign_verify takes, but it is not verified here.
 */
#include "host/updater/update_manifest.h"

#include <vector>

#include "host/updater/minisign.h"
#include "ledger/core/json.h"

namespace {

struct Version {
  std::vector<long long> parts;
  std::string pre;
};

std::optional<Version> version_read(std::string s) {
  if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.erase(0, 1);
  Version v;
  auto dash = s.find_first_of("-+");
  std::string core = s.substr(0, dash);
  // A "+" suffix is ignored: "1.2.3-rc.1+5" gives the prerelease "rc.1". A dash with nothing after
  // it is refused.
  if (dash != std::string::npos && s[dash] == '-') {
    v.pre = s.substr(dash + 1);
    auto plus = v.pre.find('+');
    if (plus != std::string::npos) v.pre.resize(plus);
    if (v.pre.empty()) return std::nullopt;
  }
  size_t i = 0;
  while (true) {
    size_t start = i;
    long long n = 0;
    while (i < core.size() && core[i] >= '0' && core[i] <= '9') {
      // Tested before each further digit, so n stays near ten billion at most and can't overflow.
      if (n > 1'000'000'000) return std::nullopt;
      n = n * 10 + (core[i] - '0');
      ++i;
    }
    // Refuses empty parts, as in "1..2" or "1.2.".
    if (i == start) return std::nullopt;
    v.parts.push_back(n);
    if (i == core.size()) break;
    if (core[i] != '.') return std::nullopt;
    ++i;
  }
  if (v.parts.size() != 3) return std::nullopt;
  return v;
}

std::string text_field(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<int> version_compare(const std::string& a, const std::string& b) {
  auto va = version_read(a), vb = version_read(b);
  if (!va || !vb) return std::nullopt;
  for (size_t i = 0; i < 3; ++i) {
    if (va->parts[i] != vb->parts[i]) return va->parts[i] < vb->parts[i] ? -1 : 1;
  }
  // Build suffixes are gone by now, so "v1.2.3" and "1.2.3+5" are equal.
  if (va->pre == vb->pre) return 0;
  if (va->pre.empty()) return 1;
  if (vb->pre.empty()) return -1;
  return va->pre < vb->pre ? -1 : 1;
}

std::expected<UpdateInfo, std::string> update_manifest_parse(const std::string& text, const std::string& platform) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::unexpected("the update manifest is not JSON");
  UpdateInfo u;
  u.version = text_field(j, "version");
  u.notes = text_field(j, "notes");
  u.pub_date = text_field(j, "pub_date");
  if (!version_read(u.version)) return std::unexpected("the update manifest has no valid version");
  auto platforms = j.find("platforms");
  // The platform is looked up with contains first, because [] on a non-const object would insert a
  // missing key.
  if (platforms == j.end() || !platforms->is_object() || !platforms->contains(platform) ||
      !(*platforms)[platform].is_object()) {
    return std::unexpected("the update manifest has no package for " + platform);
  }
  const Json& p = (*platforms)[platform];
  u.url = text_field(p, "url");
  auto sig = base64_decode(text_field(p, "signature"));
  // A missing signature reads as an empty string, which decodes without error, so emptiness needs
  // its own test.
  if (u.url.empty() || !sig || sig->empty()) {
    return std::unexpected("the update manifest's package entry is incomplete");
  }
  u.signature = *sig;
  return u;
}
