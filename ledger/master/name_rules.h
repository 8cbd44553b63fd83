#pragma once
// What a name of the books may hold, whoever writes it (a form, an import, a
// script): a name is shown on every screen and printed on every invoice, so
// it is of a length a line can hold and has no character that would cut it
// short in a function of the database or turn the text around it on a
// right-to-left page. Characters are counted as Unicode code points.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/core/error.h"

inline constexpr std::size_t kNameMaxChars = 200;
inline constexpr std::size_t kContactMaxChars = 200;

// A C0 or C1 control (U+0000-U+001F, U+007F-U+009F), or a direction
// embedding, override or isolate (U+202A-U+202E, U+2066-U+2069).
bool is_hidden_control(char32_t c);

// The trimmed name of an account, party, item or employee, not empty: at
// most kNameMaxChars characters, then no hidden control.
Status name_check(std::string_view name);
// A party's phone and address as they are stored: at most kContactMaxChars
// characters each (controls allowed: an address may run over lines).
Status contact_check(const std::optional<std::string>& phone, const std::optional<std::string>& address);

// A name from outside, for quoting in a message: without hidden controls,
// and its first 40 characters and "…" when longer.
std::string name_quoted(std::string_view name);
