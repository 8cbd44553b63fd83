/*
 * Turns the text of workbook files into UTF-8 and keeps it within a cell's limits. UTF-16 units go
 * through append_utf8_cp one character at a time, and code page bytes go through an iconv
 * converter that a CodePage holds for its lifetime. Text collected in pieces is first bounded in
 * bytes by cell_text_append, while the exact cut at a character comes from cell_cut_at, which
 * cell_text_cut and StringTable::push share.
 */
#include "import/workbook/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "import/workbook/limits.h"

// A surrogate or a value past U+10FFFF has no UTF-8 form, so U+FFFD takes its place. U+0639 takes
// the two-byte branch: 0xC0 | 0x18 and 0x80 | 0x39 give D8 B9.
void append_utf8_cp(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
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

void append_utf16le(std::string& out, const unsigned char* data, std::size_t count) {
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = data[2 * i] | (data[2 * i + 1] << 8);
    // The test of i + 1 keeps the read of the second unit inside data. D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      char32_t low = data[2 * i + 2] | (data[2 * i + 3] << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        append_utf8_cp(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    append_utf8_cp(out, u);  // a lone surrogate becomes U+FFFD there
  }
}

namespace {

std::string iconv_name(unsigned code_page) {
  switch (code_page) {
    case 367: return "ASCII";
    case 10000:
    case 32768: return "MACINTOSH";
    case 32769: return "CP1252";
    default: return "CP" + std::to_string(code_page);
  }
}

}  // namespace

CodePage::CodePage(unsigned code_page) {
  iconv_t cd = iconv_open("UTF-8", iconv_name(code_page).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "CP1252");
  cd_ = cd;
}

CodePage::~CodePage() {
  if (cd_ != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(cd_));
}

void CodePage::append(std::string& out, std::string_view bytes) {
  if (bytes.empty()) return;
  if (cd_ == reinterpret_cast<void*>(-1)) {
    for (unsigned char c : bytes) append_utf8_cp(out, c);  // Latin-1 at worst
    return;
  }
  iconv_t cd = static_cast<iconv_t>(cd_);
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buf[4096];
  while (in_left > 0) {
    char* o = buf;
    std::size_t o_left = sizeof buf;
    std::size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    out.append(buf, static_cast<std::size_t>(o - buf));
    if (r == static_cast<std::size_t>(-1)) {
      // The output buffer is full, but iconv has moved in and in_left past what it converted, so
      // the next pass goes on from there.
      if (errno == E2BIG) continue;
      // A byte the page does not map (or a cut multi-byte sequence).
      append_utf8_cp(out, 0xFFFD);
      // Stepping over one byte guarantees that the loop ends.
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // The converter serves later calls too, so each must find it in its initial state.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

namespace {

// Where a UTF-8 text of more than kMaxCellChars characters is cut: the byte
// offset of its character number kMaxCellChars, or npos when it is shorter.
std::size_t cell_cut_at(std::string_view s) {
  // A character takes at least one byte, so a text this short needs no count.
  if (s.size() <= kMaxCellChars) return std::string_view::npos;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (chars++ == kMaxCellChars) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::uint64_t shown_bytes(std::string_view s) {
  std::uint64_t n = s.size();
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    // The byte itself is already in n, so only the extra is added: a quote, the letter a and \x01
    // count 3 + 1 + 5 = 9.
    if (b == '\b' || b == '\f' || b == '\n' || b == '\r' || b == '\t' || b == '"' || b == '\\') n += 1;
    else if (b < 0x20) n += 5;
  }
  return n;
}

void cell_text_cut(std::string& s) {
  if (std::size_t at = cell_cut_at(s); at != std::string_view::npos) s.resize(at);
}

void cell_text_append(std::string& s, std::string_view piece) {
  // Without this return the unsigned subtraction below could wrap.
  if (s.size() >= kMaxCellBytes) return;
  s.append(piece.substr(0, kMaxCellBytes - s.size()));
}

void cell_text_append(std::string& s, std::uint64_t count, char ch) {
  if (s.size() >= kMaxCellBytes) return;
  s.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxCellBytes - s.size())), ch);
}

void StringTable::push(std::string_view s) {
  if (std::size_t at = cell_cut_at(s); at != std::string_view::npos) s = s.substr(0, at);
  text_.append(s);
  // Only ends are kept: "ab", "" and "cde" store 2, 2, 5, so string 2 begins at 2 and is 3 long.
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::string_view StringTable::at(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(begin, ends_[i] - begin);
}
