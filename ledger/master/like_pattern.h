#pragma once
// The LIKE pattern of a search box: the text matches anywhere in a value and
// its own "%" and "_" are taken literally. Always used with ESCAPE '\'.
#include <string>
#include <string_view>

std::string like_pattern(std::string_view text);
