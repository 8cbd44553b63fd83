#pragma once
// The LIKE patterns of a search box: the text matches anywhere in a value and
// its own "%" and "_" are taken literally. Always used with ESCAPE '\'.
#include <string>
#include <string_view>

// The text trimmed, for a value as it is stored.
std::string like_pattern(std::string_view text);
// The text's search key (search_key), for name_key(value): a name is then
// found however it is spelt. The key is not trimmed again, so the space that
// an underscore or hyphen at either end becomes stays part of the search.
std::string name_pattern(std::string_view text);
