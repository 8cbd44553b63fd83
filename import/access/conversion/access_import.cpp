/*
 * Runs the whole conversion in one transaction over a shared AccessWork, which carries the source
 * data, the id maps, the queued documents and the messages from step to step. Masters come first
 * because invoices look up their parties and items; invoices are only queued at first, and are
 * posted after the opening stock is in. The VAT rate is set to zero for the run and put back
 * before the commit. Any step that returns an error leaves through TRYV before the commit, so the
 * books stay as they were.
 */
#include "import/access/conversion/access_import.h"

#include "import/access/conversion/access_invoices.h"
#include "import/access/conversion/access_masters.h"
#include "import/access/conversion/access_opening.h"
#include "import/access/conversion/access_payments.h"
#include "import/access/conversion/access_posting.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"

namespace {

// Basis points as a percentage without trailing zeros: 1400 gives 14, 1450
// gives 14.5.
std::string percent(std::int64_t bp) {
  std::string s = integer_format(bp / 100);
  std::int64_t cents = bp % 100;
  if (cents < 0) cents = -cents;
  if (cents == 0) return s;
  // Integer division turns -50 into 0 and loses the sign, so it is put back by hand: -50 gives
  // -0.5.
  if (bp < 0 && bp > -100) s = "-0";
  // The leading zero keeps 1405 from reading as 14.5; it gives 14.05.
  std::string f = cents < 10 ? "0" + std::to_string(cents) : std::to_string(cents);
  if (f.back() == '0') f.pop_back();
  return s + "." + f;
}

}  // namespace

Result<AccessReport> access_import(Conn& c, const AccessData& data) {
  const std::int64_t existing = TRY(sql_i64(
      c, "SELECT (SELECT count(*) FROM docs) + (SELECT count(*) FROM parties) + (SELECT count(*) FROM items)"));
  if (existing != 0) return invalid("استيراد برنامج Access كامل بيتعمل على بيانات فاضية بس (أول تشغيل).");

  auto tx = TRY(Tx::begin(c));
  AccessWork w{c, data};
  w.report.shop = data.shop_name;
  // Messages sent with `direct` bypass the limit that `add` keeps, so these notes appear however
  // many others there are.
  for (const std::string& t : data.missing) w.warnings.direct(fill("الجدول {} مش موجود في الملف، واتعامل كأنه فاضي.", {t}));
  // The old program had no VAT: every invoice posts with the totals it had.
  const std::int64_t vat = TRY(vat_bp_get(c));
  TRYV(settings_set(c, "vat_bp", "0"));
  TRYV(access_company(w));
  TRYV(access_parties(w));
  TRYV(access_items(w));
  TRYV(access_invoices(w));
  TRYV(access_payments(w));
  TRYV(access_docs_order(w));
  TRYV(access_opening(w));
  TRYV(access_docs_post(w));
  TRYV(access_allocations(w));

  if (w.rounding_corrected > 0) {
    w.warnings.direct(fill("{} فاتورة فيها فرق تقريب قروش بين السطور وصافي Access (Access بيخزن 4 أرقام عشرية)، "
                           "واتظبط في خصم الفاتورة علشان الإجمالي يطلع زي Access بالظبط.",
                           {num(w.rounding_corrected)}));
  }
  // Restored inside the same transaction, so no committed state ever holds the temporary zero
  // rate.
  TRYV(settings_set(c, "vat_bp", integer_format(vat)));
  if (vat != 0) {
    w.warnings.direct(fill("Access مكانش فيه ضريبة قيمة مضافة، فالفواتير المستوردة اتسجلت من غير ضريبة وبنفس إجماليها. "
                           "الفواتير الجديدة هتتحسب بنسبة {}% زي الإعدادات؛ غيّرها لو المحل مش مسجل في الضريبة.",
                           {percent(vat)}));
  }
  // The counters come last, once no more messages can be added; they tell how many were left out
  // beyond the limit.
  if (w.warnings.dropped > 0) w.warnings.direct(fill("و{} تنبيه تاني من نفس النوع.", {num(w.warnings.dropped)}));
  if (w.skipped.dropped > 0) w.skipped.direct(fill("و{} تاني من نفس النوع.", {num(w.skipped.dropped)}));
  TRYV(tx.commit());

  w.report.failed = std::move(w.failed);
  w.report.skipped = std::move(w.skipped.lines);
  w.report.warnings = std::move(w.warnings.lines);
  return std::move(w.report);
}
