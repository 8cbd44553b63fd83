#pragma once
// The rows of a family of running totals kept per day, month and year
// (ledger/core/read_aids.cpp) that together sum every row dated before a
// date, or up to it: the family's years before the date's year, the months
// of its year before its month, and the days of its month before it (or up
// to it). A statement over ten years reads a few dozen rows per key instead
// of a row per day. Dates are the ten characters "YYYY-MM-DD" (the open
// ends "0000-00-00" and "9999-99-99" included).
#include <string>
#include <string_view>

enum class Through { Before, UpTo };

// `select` is a SELECT whose FROM names the level's table as {}, aliased t,
// and ends where one more condition on t may follow ("... CROSS JOIN {} t ON
// t.account_id = a.id AND", "... FROM {} t WHERE t.kind = ?1 AND"); ?n is
// the date. Driving the join from the key's own table (CROSS JOIN keeps the
// order) reads each key's few rows through the table's key.
std::string totals_through(std::string_view select, std::string_view family, int n, Through through);

// What a period from ?f to ?t brings in: the totals before ?f, or, when the
// period is empty (`from` after `to`), those up to ?t, so that the period's
// own rows, taken as those up to ?t less these, are none and what it brings
// in stops at ?t, as a period read row by row has it.
std::string totals_before_period(std::string_view select, std::string_view family, int f, int t,
                                 std::string_view from, std::string_view to);

// `plus` over the totals up to ?t, then `minus` over what a period from ?f
// to ?t brings in (totals_before_period): `minus` may carry the balance
// brought in beside the period's values negated.
std::string totals_to_and_before(std::string_view plus, std::string_view minus, std::string_view family, int f, int t,
                                 std::string_view from, std::string_view to);

// What a period from ?f to ?t adds to each key, as rows of `plus` and of
// `minus` (the same select with its values negated) that summed per key give
// the period's own and nothing else. Within one year only its months and
// days are read.
std::string totals_in_period(std::string_view plus, std::string_view minus, std::string_view family, int f, int t,
                             std::string_view from, std::string_view to);
