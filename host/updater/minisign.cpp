/*
 * Checks signature files in the minisign format and converts between bytes and Base64. A key
 * passes through base64_decode twice, first as the whole file and then as its second line, before
 * its id and key bytes are cut out. minisign_verify takes that key, splits the signature file with
 * the same line helper, and checks the layout, the key id, the file's signature and the signed
 * comment in that order. The first failure ends the check and is returned as text.
 */
#include "host/updater/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace {

// Accepts both line endings and adds no empty line after a final newline: "a\r\nb\n" gives "a" and
// "b". Blank lines in between are kept, so indexes match the file.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    start = end + 1;
  }
  return out;
}

bool sodium_ready() {
  // Runs once, on first use, and remembers the result. sodium_init returns 1 if the library was
  // already started, hence the test for zero or more.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

std::expected<std::string, std::string> base64_decode(std::string_view text) {
  if (!sodium_ready()) return std::unexpected("the signature library did not start");
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t n = 0;
  const char* end = nullptr;
  // Because an end pointer is passed, libsodium stops at a foreign character without failing.
  // Comparing end with the end of the text is what rejects trailing characters, a newline
  // included.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &n, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::unexpected("malformed Base64");
  }
  out.resize(n);
  return out;
}

std::string base64_encode(std::string_view bytes) {
  sodium_ready();
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a terminating zero, which is cut off here: 3 bytes need room for 5
  // characters and give 4.
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::expected<MinisignKey, std::string> minisign_key_parse(std::string_view base64_key_file) {
  auto file = base64_decode(base64_key_file);
  if (!file) return std::unexpected("the update key is not Base64");
  auto lines = lines_of(*file);
  if (lines.size() < 2 || !lines[0].starts_with("untrusted comment:")) {
    return std::unexpected("the update key is not a minisign public key");
  }
  auto raw = base64_decode(lines[1]);
  // The key line holds 2 bytes of algorithm, 8 of key id and 32 of key, 42 in all, which the
  // offsets 2 and 10 below rely on.
  if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0) {
    return std::unexpected("the update key is not a minisign public key");
  }
  MinisignKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.public_key.data(), raw->data() + 10, 32);
  return key;
}

std::expected<void, std::string> minisign_verify(const MinisignKey& key, std::string_view signature_file,
                                                 std::string_view data) {
  if (!sodium_ready()) return std::unexpected("the signature library did not start");
  auto lines = lines_of(signature_file);
  if (lines.size() < 4 || !lines[0].starts_with("untrusted comment:") ||
      !lines[2].starts_with("trusted comment: ")) {
    return std::unexpected("the update signature is malformed");
  }
  auto sig = base64_decode(lines[1]);
  auto global = base64_decode(lines[3]);
  // Here the layout is 2 + 8 + 64 = 74 bytes, with the signature starting at byte 10.
  if (!sig || sig->size() != 74 || !global || global->size() != crypto_sign_BYTES) {
    return std::unexpected("the update signature is malformed");
  }
  std::string alg = sig->substr(0, 2);
  if (alg != "ED" && alg != "Ed") return std::unexpected("the update signature uses an unknown algorithm");
  // Comparing the ids first gives a wrong key its own message instead of a plain mismatch.
  if (std::memcmp(sig->data() + 2, key.key_id.data(), 8) != 0) {
    return std::unexpected("the update is signed with another key");
  }
  const auto* file_sig = reinterpret_cast<const unsigned char*>(sig->data() + 10);

  int bad;
  // "ED" signs the 64-byte hash of the data, "Ed" the data itself, so the tag decides which
  // message is verified.
  if (alg == "ED") {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    bad = crypto_sign_verify_detached(file_sig, hash, sizeof hash, key.public_key.data());
  } else {
    bad = crypto_sign_verify_detached(file_sig, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                      key.public_key.data());
  }
  if (bad) return std::unexpected("the update's signature does not match");

  // The global signature covers the 64 signature bytes followed by the comment without its prefix,
  // which ties the comment to this one file signature.
  std::string signed_comment(sig->data() + 10, crypto_sign_BYTES);
  signed_comment += lines[2].substr(std::strlen("trusted comment: "));
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), key.public_key.data())) {
    return std::unexpected("the update's trusted comment does not match its signature");
  }
  return {};
}
