/*
 * Decodes, checks, trims, writes and lower-cases UTF-8. Trimming reads characters from both ends
 * through next_cp and last_cp_start, which trust the lead byte and test no bounds, so its text
 * must already be valid UTF-8; is_valid_utf8 is the check that tests every byte. Lower-casing goes
 * through ICU's own string type and back.
 */
#include "import/unicode.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// Decodes the character at text[i] (valid UTF-8) and advances i.
char32_t next_cp(std::string_view text, std::size_t& i) {
  // Where char is signed, a byte such as 0xC3 would be negative and pass the c < 0x80 test; the
  // cast prevents that.
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = b(i);
  if (c < 0x80) { ++i; return c; }
  // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  if (c < 0xE0) { char32_t cp = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F); i += 2; return cp; }
  if (c < 0xF0) {
    char32_t cp = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    i += 3;
    return cp;
  }
  char32_t cp = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
                (b(i + 3) & 0x3F);
  i += 4;
  return cp;
}

// Length of the character that ends at text[end - 1] (valid UTF-8).
std::size_t last_cp_start(std::string_view text, std::size_t end) {
  // The result is the index of the lead byte, found by stepping back over continuation bytes
  // (10xxxxxx). end must be at least 1, or the subtraction wraps.
  std::size_t k = end - 1;
  while (k > 0 && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) --k;
  return k;
}

}  // namespace

bool is_unicode_space(char32_t cp) {
  // Zero-width characters such as U+200B and U+FEFF are not in the set, so trimming stops at them.
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0, n = s.size();
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The bound is tested before the byte is read, so a sequence cut off at the end of the text is
  // invalid rather than read past.
  auto cont = [&](std::size_t k) { return k < n && (b(k) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = b(i);
    if (c < 0x80) { ++i; continue; }
    // C0 and C1 could only start overlong forms of ASCII; they fall to the last branch with stray
    // continuation bytes and F5 to FF.
    if (c >= 0xC2 && c <= 0xDF) {
      if (!cont(i + 1)) return false;
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (!cont(i + 1) || !cont(i + 2)) return false;
      unsigned char d = b(i + 1);
      if (c == 0xE0 && d < 0xA0) return false;   // overlong
      if (c == 0xED && d >= 0xA0) return false;  // surrogate
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return false;
      unsigned char d = b(i + 1);
      if (c == 0xF0 && d < 0x90) return false;   // overlong
      if (c == 0xF4 && d >= 0x90) return false;  // above U+10FFFF
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t k = begin;
    if (!is_unicode_space(next_cp(text, k))) break;
    // begin moves only once the whole character has proved to be a space, so it stays on a
    // character boundary.
    begin = k;
  }
  std::size_t end = text.size();
  // Text made only of spaces leaves begin at the end, so this loop does not run and the result is
  // empty.
  while (end > begin) {
    std::size_t start = last_cp_start(text, end);
    std::size_t k = start;
    if (!is_unicode_space(next_cp(text, k))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool all_unicode_space(std::string_view text) { return trim_unicode_space(text).empty(); }

// Each range takes its shortest form: U+20AC falls in the third and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string unicode_lower(std::string_view text) {
  // The root locale: no Turkish or Lithuanian rules, but the final-sigma
  // context of the full mapping.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  // The full mapping can change the length: U+0130 becomes "i" and U+0307, three bytes from two.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}
