#pragma once
// Checking of detached minisign signatures (Ed25519 through libsodium).
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

struct MinisignKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> public_key{};
};

// Reads a public key given as the Base64 of the whole two-line key file
// ("untrusted comment: ..." and the Base64 key line).
std::expected<MinisignKey, std::string> minisign_key_parse(std::string_view base64_key_file);

// Checks the signature file text against data: the key id, the signature of
// the file (prehashed "ED" or legacy "Ed") and the global signature over the
// trusted comment. Any mismatch or malformed line is an error.
std::expected<void, std::string> minisign_verify(const MinisignKey& key, std::string_view signature_file,
                                                 std::string_view data);

// Base64 (standard alphabet, padded) to bytes; nothing on malformed input.
std::expected<std::string, std::string> base64_decode(std::string_view text);
std::string base64_encode(std::string_view bytes);
