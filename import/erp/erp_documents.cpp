/*
 * Turns the sheets of a workbook into one list of ErpDoc values, sorts that list and hands each
 * entry to the ledger posting of its kind. Collector reads the rows, turns names and codes into
 * ids through ErpNames and charges ErpRecords for what it keeps. Posting begins after all sheets
 * are collected, so an error while collecting leaves none of these documents posted. The sort must
 * come before posting, because a return finds its invoice among the documents already posted in
 * the same loop. Rows that cannot be used are noted in ErpReport, and so are documents the ledger
 * refuses; neither stops the run.
 */
#include "import/erp/erp_documents.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include "import/book.h"
#include "import/conversions.h"
#include "import/erp/erp_layout.h"
#include "ledger/core/money.h"
#include "ledger/core/try.h"
#include "ledger/payroll/employee_tx.h"
#include "ledger/payroll/payroll_post.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/manual_journal.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/vouchers.h"

namespace {

// Stock counts and payroll share rank 4, so on one date their sheet rows decide between them.
// Trade documents take their rank from TradeSheet::order instead.
constexpr int kOrderStockCounts = 4;
constexpr int kOrderPayroll = 4;
constexpr int kOrderReceipts = 5;
constexpr int kOrderPayments = 6;
constexpr int kOrderJournal = 7;

struct TradeBody {
  TradeDoc doc;
  std::string number;
  std::optional<std::string> ref;  // returns: the number of the invoice returned
};
struct AdjustBody {
  std::string date, note;
  std::vector<AdjustLine> lines;
};
// The pay lines of one month. An undated payroll row also gets this body, with no month and no
// lines; it is reported and never posted.
struct PayrollBody {
  std::string month;
  std::vector<PayInput> lines;
};
struct JournalBody {
  std::string date, memo;
  std::vector<JLine> lines;
};
using Body = std::variant<TradeBody, Voucher, EmployeeTx, AdjustBody, PayrollBody, JournalBody>;

// One document waiting to be posted.
struct ErpDoc {
  // Holds an empty TradeBody until the collecting method assigns the real one, so each of them
  // must set it before the document is posted.
  Body body;
  std::string sort_date;  // empty when the date did not read: such a document only fails
  int order = 0;
  std::uint64_t row = 0;  // sheet row of its first row
  int after = 0;          // 1: a return placed right after its invoice
  std::string label;      // how a failure line names it
  std::string where;      // sheet and row, for a date that did not read
  bool dated() const { return !sort_date.empty(); }
};

std::string where_of(std::string_view sheet, std::uint64_t row) {
  return std::string(sheet) + " صف " + std::to_string(row);
}

// The amount in currency units with two decimals, from the exact hundredths.
std::string units_text(Money amount) {
  // The magnitude is taken in unsigned arithmetic because the lowest signed value has no positive
  // counterpart. For -1205, a is 1205, the remainder 5 is padded to "05" and the result is
  // "-12.05".
  const bool negative = amount < 0;
  const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  std::string cents = std::to_string(a % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(a / 100) + "." + cents;
}

// ---- Collecting ----------------------------------------------------------

class Collector {
 public:
  // Keeps references, so the workbook, names, records and report must outlive the collector.
  Collector(const Workbook& book, const ErpNames& names, ErpRecords& records, ErpReport& report)
      : book_(book), names_(names), records_(records), report_(report) {}

  // Grows by appending while the sheets are read, so an index taken then stays right until
  // order_docs sorts the list.
  std::vector<ErpDoc> docs;

  // Neighbouring rows with the same number form one document, whose header comes from the first of
  // them. Rows numbered 7, 7, 8, 7 give three documents: 7 with two lines, 8 with one, and another
  // 7 with one. A row without an item is passed over and does not close the open document.
  Status trade(const TradeSheet& ts) {
    const Grid g = TRY(sheet_grid(book_, ts.sheet));
    // An index and not a pointer, since push_back may move the documents to new storage.
    std::optional<std::size_t> open;  // index of the document being built
    std::string open_number;
    for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
      const std::string item = cell_text(col_index(g, r, ts.item));
      if (item.empty()) continue;
      const std::string number = cell_text(col_index(g, r, ts.number));
      // The test of open matters for a first row with a blank number: open_number starts out empty
      // too, and the two would match with no document to add to.
      const bool fresh = !open || number != open_number;
      // A new document keeps its number three times (label, number, note)
      // and the reference of a return.
      const std::size_t ref_bytes = ts.ref.empty() ? 0 : cell_text(col_index(g, r, ts.ref)).size();
      // Each line counts as one record, but texts are charged on the first row of a document. A
      // return numbered 1204 with a reference of 6 bytes takes 3 * 4 + 6 = 18 bytes. The charge
      // comes before the push, so the list stops growing at the limit.
      TRYV(records_.take(ts.sheet, fresh ? 3 * number.size() + ref_bytes : 0));
      if (fresh) {
        docs.push_back(trade_header(g, ts, r, number));
        open = docs.size() - 1;
        open_number = number;
      }
      TradeLine line;
      // An unknown item leaves the id empty and the line stays in its document, so the document
      // still reaches posting with all its rows.
      line.item_id = erp_lookup(names_.items, item);
      line.qty_milli = erp_qty(col_index(g, r, ts.qty));
      line.price = erp_money(col_index(g, r, ts.price));
      line.discount_bp = ts.discount.empty() ? 0 : erp_rate(col_index(g, r, ts.discount));
      std::get<TradeBody>(docs[*open].body).doc.lines.push_back(line);
    }
    return {};
  }

  // Makes one document with one line from each row whose item is known. Other rows are passed over
  // before they count as a record and add nothing to the report.
  Status stock_counts() {
    namespace col = erp_stock_counts;
    const Grid g = TRY(sheet_grid(book_, erp_sheet::stock_counts));
    for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
      auto item = erp_lookup(names_.items, cell_text(col_index(g, r, col::item)));
      if (!item) continue;
      TRYV(records_.take(erp_sheet::stock_counts, cell_text(col_index(g, r, col::note)).size() +
                                                      cell_text(col_index(g, r, col::label)).size()));
      AdjustBody b;
      b.note = cell_text(col_index(g, r, col::note));
      b.lines.push_back(AdjustLine{*item, erp_qty(col_index(g, r, col::qty)), std::nullopt});
      ErpDoc d = dated_doc(g, r, col::date, erp_sheet::stock_counts, kOrderStockCounts,
                           cell_text(col_index(g, r, col::label)));
      b.date = d.sort_date;
      d.body = std::move(b);
      docs.push_back(std::move(d));
    }
    return {};
  }

  // Serves both the receipts and the payments sheet, which share their columns and differ here in
  // name and rank. The label chooses the result: an employee movement, a voucher, or a skipped
  // line in the report.
  Status vouchers(std::string_view sheet, int order) {
    namespace col = erp_vouchers;
    const Grid g = TRY(sheet_grid(book_, sheet));
    for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
      const std::string label = cell_text(col_index(g, r, col::label));
      if (label.empty()) continue;
      const std::string name = cell_text(col_index(g, r, col::party));
      const Money amount = erp_money(col_index(g, r, col::amount));
      const std::string note = cell_text(col_index(g, r, col::note));
      const auto cash = erp_lookup(names_.codes, cell_text(col_index(g, r, col::cash)));
      const std::string number = cell_text(col_index(g, r, col::number));
      // The document, or the line of a skipped row, keeps these texts.
      TRYV(records_.take(sheet, number.size() + name.size() + label.size() + note.size()));

      auto employee = erp_lookup(names_.employees, name);
      const bool employee_label = label == kAdvanceLabel || label == kSalaryPaymentLabel;
      // Both conditions are needed. An advance or salary label with a name outside the employee
      // map falls through to the skipped lines below; that holds for all such rows when the
      // employee sheet was not imported, as the map is then empty.
      if (employee_label && employee) {
        ErpDoc d = dated_doc(g, r, col::date, sheet, order, number);
        EmployeeTx t;
        t.kind = label == kAdvanceLabel ? EmployeeTxKind::Advance : EmployeeTxKind::SalaryPayment;
        t.employee_id = *employee;
        t.date = d.sort_date;
        t.amount = amount;
        t.cash_account_id = cash;
        t.note = note;
        d.body = std::move(t);
        docs.push_back(std::move(d));
        continue;
      }
      // An employee label that got this far has no employee, so it is not looked up as a voucher
      // label and is reported as skipped.
      const VoucherLabel* known = employee_label ? nullptr : voucher_label_find(label);
      if (!known) {
        report_.skipped.push_back(number + " " + name + " (" + label + "): " + units_text(amount));
        continue;
      }
      ErpDoc d = dated_doc(g, r, col::date, sheet, order, number);
      Voucher v;
      v.vtype = known->type;
      v.date = d.sort_date;
      v.amount = amount;
      v.note = note;
      // The label decides which map is searched, so a name that is both a customer and a supplier
      // gets the right id. A name not found leaves the party empty, and the voucher still goes to
      // posting.
      if (known->party == ErpPartyOf::Customers) v.party_id = erp_lookup(names_.customers, name);
      if (known->party == ErpPartyOf::Suppliers) v.party_id = erp_lookup(names_.suppliers, name);
      v.account_id = erp_lookup(names_.codes, cell_text(col_index(g, r, col::account)));
      v.cash_account_id = cash;
      d.body = std::move(v);
      docs.push_back(std::move(d));
    }
    return {};
  }

  // Gathers the rows of one month into one document wherever they stand in the sheet, unlike trade
  // and journal, which join neighbouring rows only. The document takes the row number of its
  // month's first usable line.
  Status payroll(const Grid& g) {
    namespace col = erp_payroll;
    std::map<std::string, std::size_t> month_doc;  // month → index in docs
    for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
      const std::string name = cell_text(col_index(g, r, col::name));
      if (name.empty()) continue;
      TRYV(records_.take(erp_sheet::payroll, name.size()));
      const Cell& when = col_index(g, r, col::date);
      auto date = erp_date(when);
      if (!date) {
        // A row without a day of its month is no payroll line; a word
        // there, or a number that is no day, is a line whose date did not read.
        const std::string text = cell_text(when);
        const bool word = when.kind == Cell::Kind::Text && !text.empty() && !parse_number(text);
        // A blank cell or a 0 ends here without a report line. A word, or a positive number that
        // erp_date refuses, goes on to become an undated document that will be listed as failed.
        if (!word && cell_number(when) <= 0) continue;
        ErpDoc d;
        d.body = PayrollBody{};
        d.order = kOrderPayroll;
        d.row = r;
        d.label = "مرتب " + name;
        d.where = where_of(erp_sheet::payroll, r);
        docs.push_back(std::move(d));
        continue;
      }
      auto employee = erp_lookup(names_.employees, name);
      if (!employee) {
        report_.skipped.push_back("مرتب " + name + ": الموظف مش موجود");
        continue;
      }
      // The first seven characters are year and month: 2024-03-15 gives 2024-03.
      const std::string month = date->substr(0, 7);
      // Records the index the new document is about to get, so nothing may be added to docs
      // between this line and the push_back below.
      auto [at, fresh] = month_doc.try_emplace(month, docs.size());
      if (fresh) {
        ErpDoc d;
        d.body = PayrollBody{month, {}};
        d.sort_date = month_end(month);
        d.order = kOrderPayroll;
        d.row = r;
        d.label = "مرتبات " + month;
        docs.push_back(std::move(d));
      }
      PayInput in;
      in.employee_id = *employee;
      in.basic = erp_money(col_index(g, r, col::basic));
      in.extra = erp_money(col_index(g, r, col::extra));
      in.advance = erp_money(col_index(g, r, col::advance));
      in.other = erp_money(col_index(g, r, col::other));
      in.tax = erp_money(col_index(g, r, col::tax));
      in.employee_ins = erp_money(col_index(g, r, col::employee_ins));
      in.employer_ins = erp_money(col_index(g, r, col::employer_ins));
      // No column of the sheet feeds this field, so imported lines carry zero.
      in.martyrs = 0;
      std::get<PayrollBody>(docs[at->second].body).lines.push_back(in);
    }
    return {};
  }

  // Neighbouring rows with the same key form one entry, as in trade. An unknown account code ends
  // the import here instead of being reported, since an entry without one of its lines would no
  // longer be the entry in the sheet.
  Status journal() {
    namespace col = erp_journal;
    const Grid g = TRY(sheet_grid(book_, erp_sheet::journals));
    std::optional<std::size_t> open;
    std::string open_key;
    for (std::uint64_t r = kErpFirstRow; r <= g.size(); ++r) {
      const std::string code = cell_text(col_index(g, r, col::code));
      if (code.empty()) continue;
      const std::string key = cell_text(col_index(g, r, col::key));
      // A new entry keeps its key twice (label, memo).
      TRYV(records_.take(erp_sheet::journals, !open || key != open_key ? 2 * key.size() : 0));
      if (!open || key != open_key) {
        ErpDoc d = dated_doc(g, r, col::date, erp_sheet::journals, kOrderJournal, key);
        d.body = JournalBody{d.sort_date, "Excel " + key, {}};
        docs.push_back(std::move(d));
        open = docs.size() - 1;
        open_key = key;
      }
      auto account = erp_lookup(names_.codes, code);
      if (!account) return invalid(erp_journal_code_refusal(key, code));
      JLine l;
      l.account_id = *account;
      const Money d = erp_money(col_index(g, r, col::debit));
      // A line carries one side at most: a positive debit wins and the credit cell is not read.
      // Debit 500 with credit 200 gives 500 and 0; debit 0 with credit 200 gives 0 and 200.
      l.debit = d > 0 ? d : 0;
      l.credit = d > 0 ? 0 : erp_money(col_index(g, r, col::credit));
      std::get<JournalBody>(docs[*open].body).lines.push_back(l);
    }
    return {};
  }

 private:
  // A document of one row's date; undated when the date does not read.
  ErpDoc dated_doc(const Grid& g, std::uint64_t r, std::string_view date_col, std::string_view sheet, int order,
                   std::string label) const {
    ErpDoc d;
    d.sort_date = erp_date(col_index(g, r, date_col)).value_or("");
    d.order = order;
    d.row = r;
    d.label = std::move(label);
    d.where = where_of(sheet, r);
    return d;
  }

  // Builds the document without lines from its first row; trade adds the lines afterwards.
  ErpDoc trade_header(const Grid& g, const TradeSheet& ts, std::uint64_t r, const std::string& number) const {
    ErpDoc d = dated_doc(g, r, ts.date, ts.sheet, ts.order, number);
    TradeBody b;
    b.number = number;
    b.doc.kind = ts.kind;
    b.doc.date = d.sort_date;
    // Any text other than the cash word, a blank included, makes the document a credit one, and
    // its cash account is then left unset.
    b.doc.payment = cell_text(col_index(g, r, ts.payment)) == kCashPayment ? Payment::Cash : Payment::Credit;
    if (b.doc.payment == Payment::Cash)
      b.doc.cash_account_id = erp_lookup(names_.codes, cell_text(col_index(g, r, ts.cash)));
    const bool sale_side = ts.kind == TradeKind::Sale || ts.kind == TradeKind::SaleReturn;
    b.doc.party_id = erp_lookup(sale_side ? names_.customers : names_.suppliers, cell_text(col_index(g, r, ts.party)));
    b.doc.note = "Excel " + number;
    if (!ts.ref.empty()) b.ref = return_reference(cell_text(col_index(g, r, ts.ref)));
    d.body = std::move(b);
    return d;
  }

  const Workbook& book_;
  const ErpNames& names_;
  ErpRecords& records_;
  ErpReport& report_;
};

// ---- Ordering ------------------------------------------------------------

std::optional<TradeKind> invoice_kind_of(TradeKind k) {
  // Also serves as the test for an invoice: an empty result means that k is not a return.
  if (k == TradeKind::SaleReturn) return TradeKind::Sale;
  if (k == TradeKind::PurchaseReturn) return TradeKind::Purchase;
  return std::nullopt;
}

// A return dated with the invoice it names, which would otherwise post
// first, takes that invoice's place and follows it.
void returns_after_their_invoices(std::vector<ErpDoc>& docs) {
  // When several invoices share kind, date and number, the one collected last is kept.
  std::unordered_map<std::string, std::size_t> last_invoice;  // kind, date and number → index
  // The line breaks keep the parts apart, so a date and number cannot run together into the key of
  // another pair.
  auto key = [](TradeKind k, const std::string& date, const std::string& number) {
    return std::to_string(static_cast<int>(k)) + '\n' + date + '\n' + number;
  };
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const auto* t = std::get_if<TradeBody>(&docs[i].body);
    if (t && docs[i].dated() && !invoice_kind_of(t->doc.kind)) last_invoice[key(t->doc.kind, docs[i].sort_date, t->number)] = i;
  }
  for (ErpDoc& d : docs) {
    const auto* t = std::get_if<TradeBody>(&d.body);
    if (!t || !t->ref || !d.dated()) continue;
    // The kind is dereferenced without a test, which relies on a reference being present on
    // returns alone; a trade sheet with a reference column must therefore have a return kind.
    auto invoice = last_invoice.find(key(*invoice_kind_of(t->doc.kind), d.sort_date, *t->ref));
    if (invoice == last_invoice.end()) continue;
    const ErpDoc& inv = docs[invoice->second];
    // An invoice that already sorts first needs no move. A sales return at rank 1, row 9 naming an
    // invoice at rank 2, row 4 becomes rank 2, row 4 with after set to 1, and so lands right
    // behind it.
    if (std::tie(inv.order, inv.row) < std::tie(d.order, d.row)) continue;
    d.order = inv.order;
    d.row = inv.row;
    d.after = 1;
  }
}

// Returns are moved first because that changes the keys compared here. The sort is stable, so two
// returns of one invoice, which end up with equal keys, stay in sheet order.
void order_docs(std::vector<ErpDoc>& docs) {
  returns_after_their_invoices(docs);
  std::stable_sort(docs.begin(), docs.end(), [](const ErpDoc& a, const ErpDoc& b) {
    return std::tie(a.sort_date, a.order, a.row, a.after) < std::tie(b.sort_date, b.order, b.row, b.after);
  });
}

// ---- Posting -------------------------------------------------------------

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the braces below deduce the lambda types, giving std::visit one callable with an overload
// for each body. A new alternative in Body without its lambda does not compile.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string erp_journal_code_refusal(std::string_view key, std::string_view code) {
  return "قيد " + std::string(key) + ": الحساب " + std::string(code) + " مش في الدليل";
}

Status ErpRecords::take(std::string_view sheet, std::uint64_t text_bytes) {
  // The totals run on across sheets and import steps, and the sheet being read when one is passed
  // is the one named. Exactly kMaxErpRecords records are accepted; the next one fails.
  text_bytes_ += text_bytes;
  if (++count_ > kMaxErpRecords || text_bytes_ > kMaxErpTextBytes) return invalid(sheet_too_large_text(sheet));
  return {};
}

Status erp_documents_post(Conn& c, const Workbook& book, const ErpNames& names, bool with_payroll,
                          ErpRecords& records, ErpReport& report) {
  Collector collect(book, names, records, report);
  for (const TradeSheet& ts : erp_trade_sheets()) TRYV(collect.trade(ts));
  TRYV(collect.stock_counts());
  TRYV(collect.vouchers(erp_sheet::receipts, kOrderReceipts));
  TRYV(collect.vouchers(erp_sheet::payments, kOrderPayments));
  if (with_payroll) TRYV(collect.payroll(TRY(sheet_grid(book, erp_sheet::payroll))));
  TRYV(collect.journal());

  std::vector<ErpDoc>& docs = collect.docs;
  order_docs(docs);

  // Document number → id of the trade document posted last under it.
  std::unordered_map<std::string, std::int64_t> posted_numbers;
  for (ErpDoc& d : docs) {
    // An empty date sorts before any other text, so these documents are met first and their
    // failure lines precede those of refused postings.
    if (!d.dated()) {
      report.failed.push_back(d.label + " (" + d.where + "): " + std::string(kDateNotUnderstood));
      continue;
    }
    Result<PostedDoc> posted = std::visit(
        Overloaded{
            [&](TradeBody& t) -> Result<PostedDoc> {
              // The invoice is found only if it was posted earlier in this loop. Otherwise the
              // return is still posted, without a reference.
              if (t.ref) {
                auto found = posted_numbers.find(*t.ref);
                if (found != posted_numbers.end()) t.doc.ref_doc_id = found->second;
              }
              auto r = trade_doc_post(c, t.doc);
              // Recorded on success alone, so a refused invoice cannot be referenced by its
              // return.
              if (r) posted_numbers[t.number] = r->id;
              return r;
            },
            [&](Voucher& v) { return voucher_doc_post(c, v); },
            [&](EmployeeTx& t) { return employee_tx_post(c, t); },
            [&](AdjustBody& a) { return adjustment_doc_post(c, a.date, a.note, a.lines); },
            [&](PayrollBody& p) { return payroll_sheet_post(c, p.month, p.lines); },
            [&](JournalBody& j) { return journal_doc_post(c, j.date, j.memo, j.lines); },
        },
        d.body);
    // A refusal adds a line and the loop goes on, so the function returns success even when
    // documents were refused; the caller must look at report.failed.
    if (posted) ++report.posted;
    else report.failed.push_back(d.label + " (" + d.sort_date + "): " + error_text(posted.error()));
  }
  return {};
}
