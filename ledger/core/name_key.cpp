#include "ledger/core/name_key.h"

#include <cstdint>
#include <optional>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "ledger/core/text.h"

namespace {

// ASCII and the Arabic block have no case beyond ASCII's; most names hold
// nothing else and are spared the full mapping, which every search runs
// over every name.
bool caseless_beyond_ascii(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const char32_t c = utf8_next(s, i);
    if (c < 0x0600 || c > 0x06FF) return false;  // an invalid byte's U+FFFD too
  }
  return true;
}

// The digit of the two bytes at s[i], s[i + 1] when they spell ٠-٩ or ۰-۹.
std::optional<char> eastern_digit(std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return std::nullopt;
  const auto c = static_cast<unsigned char>(s[i]), d = static_cast<unsigned char>(s[i + 1]);
  if ((c == 0xD9 && d >= 0xA0 && d <= 0xA9) || (c == 0xDB && d >= 0xB0 && d <= 0xB9))
    return static_cast<char>('0' + (d & 0x0F));
  return std::nullopt;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string latin_digits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (auto digit = eastern_digit(text, i)) {
      out += *digit;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string unicode_lower(std::string_view text) {
  // The root locale: no Turkish or Lithuanian rules, but the final-sigma
  // context of the full mapping.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string normalize_name(std::string_view name) {
  const std::string_view t = trim_view(name);
  const std::string lower = caseless_beyond_ascii(t) ? ascii_lower(t) : unicode_lower(t);
  std::string out;
  out.reserve(lower.size());
  // The text is valid UTF-8 here, so a lead byte D8, D9 or DB is followed by
  // the continuation byte of its letter.
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const char c = lower[i];
    if ((c == '\xD8' || c == '\xD9' || c == '\xDB') && i + 1 < lower.size()) {
      const auto d = static_cast<unsigned char>(lower[i + 1]);
      if (c == '\xD8' && (d == 0xA2 || d == 0xA3 || d == 0xA5)) {  // آ أ إ → ا
        out += "\xD8\xA7";
        ++i;
        continue;
      }
      if (c == '\xD8' && d == 0xA9) {  // ة → ه
        out += "\xD9\x87";
        ++i;
        continue;
      }
      if (c == '\xD9' && d == 0x89) {  // ى → ي
        out += "\xD9\x8A";
        ++i;
        continue;
      }
      if (auto digit = eastern_digit(lower, i)) {
        out += *digit;
        ++i;
        continue;
      }
    }
    out += (c == '_' || c == '-') ? ' ' : c;
  }
  return out;
}
