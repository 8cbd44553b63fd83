#pragma once
// The one form in which names are compared: the list import's duplicates and
// every name search of the books and of the interface read names through it,
// so that a name is found however it is spelt. The interface repeats it
// (ui/src/format/nameKey.ts); tests/name_key_cases.json holds the cases both
// must give.
#include <string>
#include <string_view>

// The key of a name: trimmed (Unicode white space), the full Unicode lower
// case, أ إ آ as ا, ة as ه, ى as ي, the Arabic-Indic digits (٠-٩) and the
// Persian ones (۰-۹) as 0-9, each underscore and hyphen-minus as a space.
// Nothing else changes (inner runs of spaces and diacritics stay). Two names
// are the same when their keys are equal byte for byte. Invalid UTF-8 is
// read with U+FFFD in place of each bad sequence.
std::string normalize_name(std::string_view name);

// The text with the Arabic-Indic digits (٠-٩) and the Persian ones (۰-۹) as
// 0-9, and nothing else changed: a typed number or code however its digits
// were entered.
std::string latin_digits(std::string_view text);

// The full Unicode lower-case mapping, language-independent, with the final
// sigma of a word mapped to ς. Invalid UTF-8 as above.
std::string unicode_lower(std::string_view text);
