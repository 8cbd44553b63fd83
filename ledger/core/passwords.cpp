/*
 * Turns a password into a salted Argon2id string and checks passwords against such strings. The
 * string carries its own variant, parameters and salt, so password_verify needs nothing besides it
 * and the password. The dummy functions give the same check a fixed hash to work on when there is
 * no stored one.
 */
#include "ledger/core/passwords.h"

#include <argon2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "ledger/core/text.h"

namespace {

// kDummyHash spells out the same memory, passes and lanes; change them together, or a dummy
// verification no longer costs what a real one does.
constexpr std::uint32_t kMemoryKib = 19456;
constexpr std::uint32_t kPasses = 2;
constexpr std::uint32_t kLanes = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// The password behind this hash was random and thrown away: nothing verifies
// against it, and it grants nothing.
constexpr std::string_view kDummyHash =
    "$argon2id$v=19$m=19456,t=2,p=1$Wmp0Z2dlNVdvTlRyODBOYw$0DPGPdacrp5DxJXtJjsouNooiAgjPlURex+PT3su/tw";

std::unexpected<LedgerError> hasher_failure(std::string_view why) {
  return invalid("مشكلة في تشفير كلمة السر: " + std::string(why));
}

// Fills the buffer from the kernel's cryptographic source.
bool random_fill(unsigned char* out, std::size_t n, int& err) {
  std::size_t got = 0;
  while (got < n) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from what it already has.
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    got += static_cast<std::size_t>(r);
  }
  return true;
}

}  // namespace

Result<std::string> password_hash(std::string_view password) {
  if (char_count(password) < kPasswordMinChars)
    return invalid("كلمة السر لازم تكون " + std::to_string(kPasswordMinChars) + " حروف أو أرقام على الأقل");
  unsigned char salt[kSaltBytes];
  int err = 0;
  if (!random_fill(salt, sizeof salt, err)) return hasher_failure(std::strerror(err));
  std::string encoded(argon2_encodedlen(kPasses, kMemoryKib, kLanes, kSaltBytes, kHashBytes, Argon2_id), '\0');
  int rc = argon2id_hash_encoded(kPasses, kMemoryKib, kLanes, password.data(), password.size(), salt, sizeof salt,
                                 kHashBytes, encoded.data(), encoded.size());
  if (rc != ARGON2_OK) return hasher_failure(argon2_error_message(rc));
  // The buffer has room for a terminating NUL, which must be cut off: password_verify refuses a
  // stored text that holds one.
  encoded.resize(std::strlen(encoded.c_str()));
  return encoded;
}

bool password_verify(std::string_view stored, std::string_view password) {
  argon2_type type;
  // The library is told the variant by its caller. The closing '$' in each prefix keeps
  // "$argon2i$" from matching an argon2id string.
  if (stored.starts_with("$argon2id$"))
    type = Argon2_id;
  else if (stored.starts_with("$argon2i$"))
    type = Argon2_i;
  else if (stored.starts_with("$argon2d$"))
    type = Argon2_d;
  else
    return false;
  std::string encoded(stored);  // the library wants a terminated string
  // c_str() would end at an inner NUL, and whatever follows it would go unnoticed.
  if (encoded.find('\0') != std::string::npos) return false;
  return argon2_verify(encoded.c_str(), password.data(), password.size(), type) == ARGON2_OK;
}

void password_verify_dummy(std::string_view password) { (void)password_verify(kDummyHash, password); }

std::string_view password_dummy_hash() { return kDummyHash; }
