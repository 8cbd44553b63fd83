#include "ledger/core/name_key.h"

#include <cstdint>
#include <optional>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "ledger/core/text.h"

namespace {

// The digit of the two bytes at s[i], s[i + 1] when they spell ٠-٩ or ۰-۹.
std::optional<char> eastern_digit(std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return std::nullopt;
  const auto c = static_cast<unsigned char>(s[i]), d = static_cast<unsigned char>(s[i + 1]);
  if ((c == 0xD9 && d >= 0xA0 && d <= 0xA9) || (c == 0xDB && d >= 0xB0 && d <= 0xB9))
    return static_cast<char>('0' + (d & 0x0F));
  return std::nullopt;
}

char ascii_key(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return (c == '_' || c == '-') ? ' ' : c;
}

// Which key: the import's, or the searches' (which also reads ى as ي and
// the eastern digits as 0-9).
enum class Key { Import, Search };

// Appends the key of the two-byte letter at s[i] when it is one the key
// replaces (آ أ إ → ا, ة → ه; for a search also ى → ي, the eastern digits
// → 0-9).
bool arabic_key(std::string& out, std::string_view s, std::size_t i, Key key) {
  if (key == Key::Search) {
    if (auto digit = eastern_digit(s, i)) {
      out += *digit;
      return true;
    }
  }
  if (i + 1 >= s.size()) return false;
  const auto c = static_cast<unsigned char>(s[i]), d = static_cast<unsigned char>(s[i + 1]);
  const char* to = nullptr;
  if (c == 0xD8 && (d == 0xA2 || d == 0xA3 || d == 0xA5)) to = "\xD8\xA7";
  else if (c == 0xD8 && d == 0xA9) to = "\xD9\x87";
  else if (key == Key::Search && c == 0xD9 && d == 0x89) to = "\xD9\x8A";
  if (!to) return false;
  out += to;
  return true;
}

// The key of a text already in lower case; its letters of the Arabic block
// are two bytes with a lead byte that no other byte of UTF-8 can be.
std::string key_of_lower(std::string_view lower, Key key) {
  std::string out;
  out.reserve(lower.size());
  for (std::size_t i = 0; i < lower.size();) {
    if (arabic_key(out, lower, i, key)) {
      i += 2;
    } else {
      out += ascii_key(lower[i]);
      ++i;
    }
  }
  return out;
}

// Whether the text may begin or end with white space: its first or last
// byte is ASCII white space, or the lead byte of its first or last letter
// is that of one of the other White_Space characters (U+0085 and U+00A0:
// C2; U+1680: E1; U+2000-U+205F: E2; U+3000: E3). Names mostly do not,
// and are spared the walk of the trim.
bool maybe_spaced(std::string_view s) {
  if (s.empty()) return false;
  auto spacey = [](unsigned char b) {
    return (b >= 0x09 && b <= 0x0D) || b == 0x20 || b == 0xC2 || b == 0xE1 || b == 0xE2 || b == 0xE3;
  };
  std::size_t last = s.size() - 1;
  for (int k = 0; k < 3 && last > 0 && (static_cast<unsigned char>(s[last]) & 0xC0) == 0x80; ++k) --last;
  return spacey(static_cast<unsigned char>(s.front())) || spacey(static_cast<unsigned char>(s[last]));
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

namespace {

std::string name_key_of(std::string_view name, Key key) {
  const std::string_view t = maybe_spaced(name) ? trim_view(name) : name;
  // ASCII and the Arabic block (U+0600-U+06FF: a lead byte D8 to DB and one
  // continuation byte) have no case beyond ASCII's. Most names hold nothing
  // else and are keyed in one pass over their bytes; the full mapping, which
  // every search would otherwise run over every name, is kept for the rest.
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
      out += ascii_key(t[i]);
      ++i;
    } else if (b >= 0xD8 && b <= 0xDB && i + 1 < t.size() && (static_cast<unsigned char>(t[i + 1]) & 0xC0) == 0x80) {
      if (!arabic_key(out, t, i, key)) out.append(t.substr(i, 2));
      i += 2;
    } else {
      return key_of_lower(unicode_lower(t), key);  // an invalid byte too, read as U+FFFD
    }
  }
  return out;
}

}  // namespace

std::string normalize_name(std::string_view name) { return name_key_of(name, Key::Import); }

std::string search_key(std::string_view name) { return name_key_of(name, Key::Search); }
