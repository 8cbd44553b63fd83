#pragma once
// Text helpers over UTF-8: trimming by the Unicode White_Space set (never
// isspace) and lengths in code points where a rule counts characters.
#include <cstddef>
#include <string>
#include <string_view>

bool is_unicode_space(char32_t c);
std::string_view trim_view(std::string_view s);
std::string trim(std::string_view s);
// Number of code points; an invalid byte counts as one.
std::size_t char_count(std::string_view s);
bool utf8_valid(std::string_view s);
// Longest prefix of at most max_bytes that ends on a whole character.
std::string_view utf8_prefix(std::string_view s, std::size_t max_bytes);
// Decodes one code point at s[i]; advances i; an invalid byte gives U+FFFD.
char32_t utf8_next(std::string_view s, std::size_t& i);
