#pragma once
// Reading posted documents back: one document with its lines, its journal
// lines and the allocations that touch it; the open credit invoices of a
// party; the lines of an invoice that can still be returned. Read only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/return_rest.h"

struct DocHeader {
  std::int64_t id = 0;
  std::string kind;
  std::int64_t number = 0;
  std::string date;
  std::optional<std::int64_t> party_id;
  std::optional<std::string> party;  // the party's name, else the employee's
  std::optional<std::string> payment;
  std::optional<std::string> voucher_type;
  std::optional<std::int64_t> ref_doc_id;
  std::string note;
  Money subtotal = 0;
  Money vat = 0;
  Money total = 0;
  std::optional<std::int64_t> voided_by;  // the reversing document
  Money discount = 0;
  bool operator==(const DocHeader&) const = default;
};

struct DocLine {
  std::optional<std::int64_t> item_id;
  std::optional<std::int64_t> account_id;
  std::string description;
  std::int64_t qty_milli = 0;
  Money price = 0;
  std::int64_t discount_bp = 0;
  Money amount = 0;
  Money vat = 0;
  Money cost = 0;
  Money doc_discount = 0;
  bool operator==(const DocLine&) const = default;
};

struct LoadedDoc {
  DocHeader header;
  std::vector<DocLine> lines;
};

struct EntryLine {
  std::string account_code;
  std::string account_name;
  std::optional<std::string> party_name;  // the party's, else the employee's
  Money debit = 0;
  Money credit = 0;
  std::string memo;
  bool operator==(const EntryLine&) const = default;
};

struct DocAllocation {
  std::int64_t payment_id = 0;
  std::int64_t invoice_id = 0;
  std::int64_t payment_number = 0;
  std::int64_t invoice_number = 0;
  Money amount = 0;
  bool operator==(const DocAllocation&) const = default;
};

struct OpenInvoice {
  std::int64_t id = 0;
  std::int64_t number = 0;
  std::string date;
  Money total = 0;
  Money outstanding = 0;
  bool operator==(const OpenInvoice&) const = default;
};

struct ReturnableLine {
  std::optional<std::int64_t> item_id;
  std::optional<std::int64_t> account_id;
  std::string description;
  std::int64_t qty_milli = 0;  // what is still returnable
  Money price = 0;
  std::int64_t discount_bp = 0;
  bool is_service = false;
  // What the line takes in a return of everything still returnable; none on
  // every line when the invoice cannot be returned whole that way.
  std::optional<LineMoney> rest;
  bool operator==(const ReturnableLine&) const = default;
};

Result<LoadedDoc> doc_load(Conn& c, std::int64_t doc_id);
// Empty when the document has no journal entry or does not exist.
Result<std::vector<EntryLine>> doc_journal_lines(Conn& c, std::int64_t doc_id);
// Allocations in which the document is the payment or the invoice.
Result<std::vector<DocAllocation>> doc_allocations(Conn& c, std::int64_t doc_id);
// The party's credit invoices, not voided, with something still outstanding,
// by date and then id.
Result<std::vector<OpenInvoice>> open_invoices_list(Conn& c, std::int64_t party_id);
// The invoice's lines less what its returns (not voided) took back, with
// what each line takes when one return takes back all that is left.
Result<std::vector<ReturnableLine>> returnable_lines_list(Conn& c, std::int64_t invoice_id);
