#pragma once
// The Unicode rules of the imports that the ledger's text helpers
// (ledger/text.h: trimming, UTF-8 checks) do not cover: writing a code
// point, and the full lower-case mapping the name keys use.
#include <string>
#include <string_view>

// Precondition: cp is a Unicode scalar value.
void append_utf8(std::string& out, char32_t cp);

// Precondition: text is valid UTF-8. The full Unicode lower-case mapping,
// language-independent, with the final sigma of a word mapped to ς.
std::string unicode_lower(std::string_view text);
