#pragma once
// Text as the formats store it, turned into UTF-8: UTF-16 code units (xlsb,
// BIFF8), single bytes of a code page (BIFF5, BIFF8's compressed strings),
// and the table a workbook keeps its shared strings in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void append_utf8_cp(std::string& out, char32_t cp);

// Appends count little-endian UTF-16 code units read from data (which must
// hold 2 × count bytes); an unpaired surrogate becomes U+FFFD.
void append_utf16le(std::string& out, const unsigned char* data, std::size_t count);

// A cell's text cut after kMaxCellChars characters, at a character's
// boundary (the text is UTF-8).
void cell_text_cut(std::string& s);
// The bytes a text takes in a JSON answer: a control character six
// ("\u0001") or two (\n and the like), a quote or backslash two, any other
// byte one. A sheet's texts are counted so (kMaxSheetTextBytes).
std::uint64_t shown_bytes(std::string_view s);
// Appends to a cell's text being collected, keeping no more than
// kMaxCellBytes of it: what lies past them is cut in any case.
void cell_text_append(std::string& s, std::string_view piece);
void cell_text_append(std::string& s, std::uint64_t count, char ch);

// Text in a Windows code page (the BIFF CODEPAGE value: 1252, 1256, 10000
// for Mac Roman, …); an unknown code page is read as 1252.
class CodePage {
 public:
  explicit CodePage(unsigned code_page);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;
  // Appends the bytes as UTF-8; a byte the page does not map becomes U+FFFD.
  void append(std::string& out, std::string_view bytes);

 private:
  void* cd_;  // iconv_t, or (void*)-1 when no converter opened
};

// Strings of a workbook kept in one buffer, so that a table of millions of
// short strings costs little more than their text. Each string is cut as a
// cell's text is (cell_text_cut).
class StringTable {
 public:
  // Precondition: text_bytes() stays below 4 GiB (the callers stop at
  // kMaxSharedTextBytes).
  void push(std::string_view s);
  std::size_t size() const { return ends_.size(); }
  // Precondition: i < size().
  std::string_view at(std::size_t i) const;
  std::size_t text_bytes() const { return text_.size(); }
  // Gives back what the table reserved past its strings while it grew (its
  // buffer doubles, up to twice the text); called once it is complete.
  void shrink_to_fit() {
    text_.shrink_to_fit();
    ends_.shrink_to_fit();
  }

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
};
