#pragma once
// One-way password hashes: Argon2id in the standard PHC string form. A
// password is never stored; only its hash is.
#include <cstddef>
#include <string>
#include <string_view>

#include "ledger/core/error.h"

inline constexpr std::size_t kPasswordMinChars = 6;

// Hashes with a fresh 16-byte salt from the operating system's random source:
// "$argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>". Refuses a password shorter
// than six characters (counted as code points; blanks count, nothing trimmed).
Result<std::string> password_hash(std::string_view password);

// True when the password matches the stored string, with the variant (argon2id,
// argon2i or argon2d), version and parameters the string names; the outputs are
// compared in constant time. An empty or malformed string never matches.
bool password_verify(std::string_view stored, std::string_view password);

// Does the work of one verification against a fixed hash of the same cost, so
// that an unknown user name is refused as slowly as a wrong password.
void password_verify_dummy(std::string_view password);
// That fixed hash (its parameters are those of password_hash).
std::string_view password_dummy_hash();
