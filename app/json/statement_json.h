#pragma once
// The JSON writers of the records that several statement answers share:
// sections, labelled amounts, integer arrays and ledger statements. Each
// entry writer writes the caller's key and the value into the open object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch/reply.h"
#include "app/json/json_out.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/ledger_statement.h"
#include "ledger/reports/section.h"

// {"title", "lines": [{"account_id", "code", "name", "amount"}], "total"}.
void section_write(JsonOut& out, const Section& s);
void section_entry(JsonOut& out, std::string_view key, const Section& s);
void sections_entry(JsonOut& out, std::string_view key, const std::vector<Section>& sections);
// [{"label", "amount"}].
void labeled_amounts_entry(JsonOut& out, std::string_view key, const std::vector<LabeledAmount>& lines);
void int_array_entry(JsonOut& out, std::string_view key, const std::vector<std::int64_t>& values);

// {"opening", "rows": [{"date", "doc_id", "kind", "number", "memo", "debit",
// "credit", "balance"}], "closing"}.
std::string ledger_statement_to_json(const LedgerStatement& s);
// The statement, or the error's display text.
Reply ledger_statement_reply(const Result<LedgerStatement>& r);

struct Call;
using LedgerStatementBuild = Result<LedgerStatement> (*)(Conn& c, std::int64_t id,
                                                         const std::optional<std::string>& from,
                                                         const std::optional<std::string>& to);
// The handler of a statement command: reads `id`, `from` and `to`, builds
// the statement under the database lock and writes it once the lock is free.
Reply ledger_statement_command(const Call& call, LedgerStatementBuild build);
