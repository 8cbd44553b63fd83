#pragma once
// The Unicode rule of the imports that the ledger's text helpers
// (ledger/core/text.h: trimming, UTF-8 checks; ledger/core/name_key.h: the
// lower case of name keys) do not cover: writing a code point.
#include <string>

// Precondition: cp is a Unicode scalar value.
void append_utf8(std::string& out, char32_t cp);
