#pragma once
// The few Unicode rules the conversions and the CSV reader share: what counts
// as white space when trimming, strict UTF-8 checking, and lower-casing.
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode White_Space property (tab to carriage return, space, U+0085,
// the no-break space, the Ogham space, U+2000-U+200A, the line and paragraph
// separators, U+202F, U+205F and the ideographic space).
bool is_unicode_space(char32_t cp);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Precondition: text is valid UTF-8. The text without leading and trailing
// white space; a view into text.
std::string_view trim_unicode_space(std::string_view text);

// Precondition: text is valid UTF-8. True when every character is white space
// (also for the empty text).
bool all_unicode_space(std::string_view text);

void append_utf8(std::string& out, char32_t cp);

// Precondition: text is valid UTF-8. The full Unicode lower-case mapping,
// language-independent, with the final sigma of a word mapped to ς.
std::string unicode_lower(std::string_view text);
