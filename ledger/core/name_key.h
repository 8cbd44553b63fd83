#pragma once
// The forms in which names are compared: the list import's duplicates by
// one key, every name search of the books and of the interface by a wider
// one, so that a name is found however it is spelt. The interface repeats
// the search's (ui/src/format/nameKey.ts); tests/name_key_cases.json holds
// the cases both must give.
#include <string>
#include <string_view>

// The key by which the list import tells a name already there: trimmed
// (Unicode white space), the full Unicode lower case, أ إ آ as ا, ة as ه,
// each underscore and hyphen-minus as a space. Nothing else changes (inner
// runs of spaces, diacritics, ى and the digits stay). Two names are the same
// when their keys are equal byte for byte. Invalid UTF-8 is read with U+FFFD
// in place of each bad sequence.
std::string normalize_name(std::string_view name);

// The key a search compares names and codes by: normalize_name's, with ى as
// ي and the Arabic-Indic digits (٠-٩) and the Persian ones (۰-۹) as 0-9 as
// well, since a typed search is spelt either way.
std::string search_key(std::string_view name);

// The text with the Arabic-Indic digits (٠-٩) and the Persian ones (۰-۹) as
// 0-9, and nothing else changed: a typed number or code however its digits
// were entered.
std::string latin_digits(std::string_view text);

// The full Unicode lower-case mapping, language-independent, with the final
// sigma of a word mapped to ς. Invalid UTF-8 as above.
std::string unicode_lower(std::string_view text);
