/*
 * Builds each sheet of a small workbook in its own function, gathers them in minimal_sheets and
 * turns them into xlsx bytes in minimal_xlsx. The functions share no state, but their contents
 * hang together: documents name customers, suppliers, items and employees by the text in column B
 * of the list sheets, and accounts by their code. Amounts are tied as well, from the opening
 * balances to the salary paid. A change to one name, code or amount therefore has to be followed
 * through the other sheets.
 */
#pragma once
// For the tests only: the smallest whole business an ERP workbook can carry,
// every sheet of the layout laid out as the old program exports it. A
// balanced opening (cash, a customer, a supplier, stock), one document of
// each kind, an employee whose January payroll deducts that month's advance,
// a same-day sale and return, one refused sale, one unknown voucher label
// and a car bought and depreciated. import/erp/testdata holds the same
// workbook saved by an office suite (see make_testdata.sh there).
#include <string>
#include <vector>

#include "import/erp/testing_xlsx.h"

namespace testing_erp {

using testing_xlsx::date;
using testing_xlsx::Sheet;

// Puts the sheet's name in A1 and the column headings in row 5, the last row before kErpFirstRow,
// so callers add data from row 6 on. The title is taken from s.name because name has already been
// moved from.
inline Sheet headed(std::string name, std::initializer_list<std::pair<const char*, testing_xlsx::V>> head) {
  Sheet s{std::move(name), {}};
  s.set(1, "A", s.name);
  s.row(5, head);
  return s;
}

// Does not go through headed, since this sheet has no list: the layout reads fixed cells of column
// B, and the texts in column A are only labels for a reader. The row numbers must stay equal to
// those in erp_settings and to the rows of the account links. The payroll accounts are written as
// texts and the others as numbers, while the chart holds 5201 as a number, so the links work only
// if both kinds of cell read as the same code.
inline Sheet settings_sheet() {
  Sheet s{"الإعدادات", {}};
  s.set(1, "A", "إعدادات البرنامج");
  s.row(4, {{"A", "اسم الشركة"}, {"B", "شركة النور للتجارة"}});
  s.row(6, {{"A", "نسبة الضريبة"}, {"B", 0.14}});
  s.row(7, {{"A", "بداية الدفاتر"}, {"B", date("2024-01-01")}});
  s.row(18, {{"A", "حساب الرواتب"}, {"B", "5201"}});
  s.row(19, {{"A", "رواتب مستحقة"}, {"B", "2104"}});
  s.row(20, {{"A", "استقطاعات"}, {"B", "2105"}});
  s.row(21, {{"A", "سلف الموظفين"}, {"B", "1202"}});
  s.row(22, {{"A", "حصة صاحب العمل"}, {"B", "5207"}});
  s.row(25, {{"A", "تأمينات الموظف"}, {"B", 0.11}});
  s.row(26, {{"A", "تأمينات صاحب العمل"}, {"B", 0.1875}});
  s.row(30, {{"A", "رأس المال"}, {"B", 3101}});
  s.row(31, {{"A", "أرباح محتجزة"}, {"B", 3201}});
  s.row(32, {{"A", "جاري الشركاء"}, {"B", 3301}});
  s.row(33, {{"A", "مجمع الإهلاك"}, {"B", 1502}});
  s.row(34, {{"A", "مصروف الإهلاك"}, {"B", 5303}});
  s.row(36, {{"A", "بداية الإهلاك"}, {"B", "نفس الشهر"}});
  return s;
}

// The opening balances add up to 66000 on each side: 50000 + 1000 + 5000 + 10000 in debit, 3000 +
// 63000 in credit. Three of them must also agree with the list sheets: 1201 with the customers'
// 5000, 2101 with the supplier's 3000 and 1301 with the stock of 10 × 1000.
inline Sheet chart_sheet() {
  Sheet s = headed("دليل الحسابات", {{"A", "الكود"}, {"B", "الاسم"}, {"C", "النوع"}, {"D", "التصنيف"},
                                       {"E", "مدين"}, {"F", "دائن"}});
  std::uint32_t r = 6;
  // Writes one account on the next row and moves r on, so the order of the calls is the order of
  // the rows. A side left out is written as a 0, not as an empty cell.
  auto account = [&](testing_xlsx::V code, const char* name, const char* type, const char* category,
                     double debit = 0, double credit = 0) {
    s.row(r++, {{"A", code}, {"B", name}, {"C", type}, {"D", category}, {"E", debit}, {"F", credit}});
  };
  account(1101, "الخزينة", "أصول", "نقدية وبنوك", 50000);
  account(1103, "خزينة الفرع", "أصول", "نقدية وبنوك", 1000);
  account(1201, "العملاء", "أصول", "عملاء", 5000);
  account(1202, "سلف الموظفين", "أصول", "أصول متداولة أخرى");
  account(1301, "المخزون", "أصول", "مخزون", 10000);
  account(1501, "الأصول الثابتة (أثاث ومعدات)", "أصول", "أصول ثابتة");
  account(1502, "مجمع الإهلاك", "أصول", "أصول ثابتة");
  ++r;  // an empty row does not end the sheet
  account("2101", "الموردين", "خصوم", "موردون", 0, 3000);
  account(2104, "رواتب مستحقة", "خصوم", "التزامات أخرى");
  account(2105, "تأمينات وضرائب مستحقة (استقطاعات)", "خصوم", "التزامات أخرى");
  account(3101, "رأس المال", "حقوق ملكية", "حقوق ملكية", 0, 63000);
  account(3201, "أرباح محتجزة", "حقوق ملكية", "حقوق ملكية");
  account(3301, "جاري الشركاء", "حقوق ملكية", "حقوق ملكية");
  account(4101, "إيرادات المبيعات", "إيرادات", "إيرادات المبيعات");
  account(5201, "رواتب وأجور", "مصروفات", "مصروفات تشغيلية");
  account(5202, "إيجارات", "مصروفات", "مصروفات تشغيلية");
  account(5207, "حصة صاحب العمل في التأمينات", "مصروفات", "مصروفات تشغيلية");
  account(5303, "إهلاك الأصول الثابتة", "مصروفات", "مصروفات إدارية");
  account(5308, "مصروفات صيانة", "مصروفات", "مصروفات إدارية");
  return s;
}

// The second customer has no phone, no address and no opening balance, so optional cells are met
// both filled and empty. What this customer owes comes from invoice S-2 alone.
inline Sheet customers_sheet() {
  Sheet s = headed("العملاء", {{"A", "الكود"}, {"B", "الاسم"}, {"C", "التليفون"}, {"D", "العنوان"},
                                 {"E", "حد الائتمان"}, {"F", "الرصيد"}});
  s.row(6, {{"A", "C1"}, {"B", "محمد علي"}, {"C", "01001234567"}, {"D", "القاهرة"}, {"E", 20000}, {"F", 5000}});
  s.row(7, {{"A", "C2"}, {"B", "شركة الأمل"}, {"E", 0}, {"F", 0}});
  return s;
}

inline Sheet suppliers_sheet() {
  Sheet s = headed("الموردين", {{"A", "الكود"}, {"B", "الاسم"}, {"C", "التليفون"}, {"D", "العنوان"}, {"E", "الرصيد"}});
  s.row(6, {{"A", "S1"}, {"B", "مورد الخير"}, {"C", "0225550000"}, {"D", "الجيزة"}, {"E", 3000}});
  return s;
}

// The second item opens with no stock and no cost. Its sales can only be covered by purchase P-1,
// which is dated before them.
inline Sheet items_sheet() {
  Sheet s = headed("الأصناف", {{"A", "الكود"}, {"B", "الاسم"}, {"C", "الوحدة"}, {"D", "الكمية"}, {"E", "التكلفة"},
                                 {"L", "سعر البيع"}, {"M", "حد الطلب"}});
  s.row(6, {{"A", "P1"}, {"B", "لابتوب"}, {"C", "جهاز"}, {"D", 10}, {"E", 1000}, {"L", 1500}, {"M", 2}});
  s.row(7, {{"A", "P2"}, {"B", "ماوس"}, {"C", "قطعة"}, {"D", 0}, {"E", 0}, {"L", 100}, {"M", 5}});
  return s;
}

// Two rows with the same number form one invoice of 20 × 50 + 2 × 1000 = 3000 before tax. The
// second row leaves supplier and payment empty, so these have to come from the first.
inline Sheet purchases_sheet() {
  Sheet s = headed("المشتريات", {{"F", "الصنف"}, {"G", "الكمية"}, {"H", "السعر"}, {"O", "التاريخ"},
                                   {"P", "رقم الفاتورة"}, {"Q", "المورد"}, {"R", "الدفع"}, {"X", "حساب النقدية"}});
  s.row(6, {{"F", "ماوس"}, {"G", 20}, {"H", 50}, {"O", date("2024-01-05")}, {"P", "P-1"}, {"Q", "مورد الخير"},
            {"R", "آجل"}});
  s.row(7, {{"F", "لابتوب"}, {"G", 2}, {"H", 1000}, {"O", date("2024-01-05")}, {"P", "P-1"}});
  return s;
}

// Returns 2 of the 20 pieces bought on P-1, on the same date as the purchase. The invoice number
// stands inside a longer text in column O, which return_reference has to pick out.
inline Sheet purchase_returns_sheet() {
  Sheet s = headed("مردودات المشتريات", {{"F", "الصنف"}, {"G", "الكمية"}, {"H", "السعر"}, {"O", "الفاتورة"},
                                           {"P", "التاريخ"}, {"Q", "رقم المرتجع"}, {"R", "المورد"}, {"S", "الدفع"}});
  s.row(6, {{"F", "ماوس"}, {"G", 2}, {"H", 50}, {"O", "مرتجع من P-1"}, {"P", date("2024-01-05")}, {"Q", "PR-1"},
            {"R", "مورد الخير"}, {"S", "آجل"}});
  return s;
}

// S-1 is a cash invoice of two rows, the second without date, customer or payment. Row 9 is left
// empty, so S-3 stands after a gap.
inline Sheet sales_sheet() {
  Sheet s = headed("المبيعات", {{"F", "الصنف"}, {"G", "الكمية"}, {"I", "السعر"}, {"J", "الخصم"}, {"S", "التاريخ"},
                                  {"T", "رقم الفاتورة"}, {"U", "العميل"}, {"V", "الدفع"}, {"AB", "حساب النقدية"}});
  s.row(6, {{"F", "لابتوب"}, {"G", 1}, {"I", 1500}, {"S", date("2024-01-10")}, {"T", "S-1"}, {"U", "محمد علي"},
            {"V", "نقدي"}, {"AB", 1101}});
  s.row(7, {{"F", "ماوس"}, {"G", 2}, {"I", 100}, {"J", 0.1}, {"T", "S-1"}});
  s.row(8, {{"F", "لابتوب"}, {"G", 2}, {"I", 1500}, {"S", date("2024-01-12")}, {"T", "S-2"}, {"U", "شركة الأمل"},
            {"V", "آجل"}});
  // A credit sale to a customer the sheet of customers does not hold.
  s.row(10, {{"F", "ماوس"}, {"G", 1}, {"I", 100}, {"S", date("2024-01-15")}, {"T", "S-3"}, {"U", "عميل مش موجود"},
             {"V", "آجل"}});
  return s;
}

// Takes back one of the two pieces sold on S-2, at the price they were sold for.
inline Sheet sales_returns_sheet() {
  Sheet s = headed("مردودات المبيعات", {{"F", "الصنف"}, {"G", "الكمية"}, {"I", "السعر"}, {"Q", "الفاتورة"},
                                          {"S", "التاريخ"}, {"T", "رقم المرتجع"}, {"U", "العميل"}, {"V", "الدفع"}});
  // Dated with its invoice: it must still find it.
  s.row(6, {{"F", "لابتوب"}, {"G", 1}, {"I", 1500}, {"Q", "مرتجع من S-2"}, {"S", date("2024-01-12")},
            {"T", "SR-1"}, {"U", "شركة الأمل"}, {"V", "آجل"}});
  return s;
}

// The quantity is a signed difference, not a counted total: -1 takes one piece out of stock.
inline Sheet stock_counts_sheet() {
  Sheet s = headed("تسوية المخزون", {{"A", "التاريخ"}, {"B", "البيان"}, {"C", "الصنف"}, {"E", "الفرق"}, {"H", "ملاحظة"}});
  s.row(6, {{"A", date("2024-01-20")}, {"B", "جرد 1"}, {"C", "ماوس"}, {"E", -1}, {"H", "كسر"}});
  return s;
}

// Receipts and payments share one set of columns, the one in erp_vouchers, so a column moved here
// moves for both.
inline Sheet vouchers_head(const char* name) {
  return headed(name, {{"A", "التاريخ"}, {"B", "رقم السند"}, {"C", "النوع"}, {"E", "الاسم"}, {"F", "الحساب"},
                       {"H", "المبلغ"}, {"J", "الخزينة"}, {"K", "ملاحظة"}});
}

// R-1 names a customer and no account, R-2 an account and no party, and goes to the second cash
// account, 1103. R-3 is the voucher with the unknown label; its 150.5 is the one voucher amount
// that is not whole.
inline Sheet receipts_sheet() {
  Sheet s = vouchers_head("سندات القبض");
  s.row(6, {{"A", date("2024-01-25")}, {"B", "R-1"}, {"C", "قبض من عميل"}, {"E", "محمد علي"}, {"H", 3000},
            {"J", 1101}, {"K", "دفعة"}});
  s.row(7, {{"A", date("2024-01-26")}, {"B", "R-2"}, {"C", "إيداع شريك"}, {"F", 3301}, {"H", 2000}, {"J", 1103}});
  s.row(8, {{"A", date("2024-01-27")}, {"B", "R-3"}, {"C", "تبرع"}, {"E", "فاعل خير"}, {"H", 150.5}, {"J", 1101}});
  return s;
}

// V-1 pays for the car in the asset sheet, with the same date and cost. V-2 is the advance that
// the payroll row deducts, and its label is not among those voucher_label_find knows. V-4 pays
// 3000, as much as the supplier's opening balance.
inline Sheet payments_sheet() {
  Sheet s = vouchers_head("سندات الدفع");
  s.row(6, {{"A", date("2024-01-03")}, {"B", "V-1"}, {"C", "شراء أصل ثابت"}, {"F", 1501}, {"H", 12000}, {"J", 1101},
            {"K", "سيارة نقل"}});
  s.row(7, {{"A", date("2024-01-08")}, {"B", "V-2"}, {"C", "سلفة موظف"}, {"E", "أحمد حسن"}, {"H", 1000}, {"J", 1101}});
  s.row(8, {{"A", date("2024-01-28")}, {"B", "V-3"}, {"C", "مصروف"}, {"F", 5202}, {"H", 4000}, {"J", 1101},
            {"K", "إيجار يناير"}});
  s.row(9, {{"A", date("2024-01-30")}, {"B", "V-4"}, {"C", "دفع لمورد"}, {"E", "مورد الخير"}, {"H", 3000}, {"J", 1101}});
  // The January salary less the advance, paid on the month's last day.
  s.row(10, {{"A", date("2024-01-31")}, {"B", "V-5"}, {"C", "صرف مرتب"}, {"E", "أحمد حسن"}, {"H", 4740}, {"J", 1101}});
  return s;
}

// Two rows with the same number make one entry of 500 on each side. Either row alone would not
// balance.
inline Sheet journal_sheet() {
  Sheet s = headed("قيود اليومية", {{"A", "التاريخ"}, {"B", "رقم القيد"}, {"C", "الحساب"}, {"E", "مدين"}, {"F", "دائن"}});
  s.row(6, {{"A", date("2024-01-29")}, {"B", "J-1"}, {"C", 5308}, {"E", 500}});
  s.row(7, {{"A", date("2024-01-29")}, {"B", "J-1"}, {"C", 1103}, {"F", 500}});
  return s;
}

// Date, cost and name repeat those of payment V-1. With a salvage value of 2000, 10000 is left to
// spread over five years.
inline Sheet assets_sheet() {
  Sheet s = headed("سجل الأصول الثابتة", {{"A", "الكود"}, {"B", "الاسم"}, {"C", "الفئة"}, {"D", "تاريخ الشراء"},
                                            {"E", "التكلفة"}, {"F", "الخردة"}, {"G", "العمر (سنين)"}});
  s.row(6, {{"A", "FA1"}, {"B", "سيارة نقل"}, {"C", "سيارات"}, {"D", date("2024-01-03")}, {"E", 12000}, {"F", 2000},
            {"G", 5}});
  return s;
}

// The advance and salary due columns have headings but no values, in line with accounts 1202 and
// 2104, which open at zero. The 500 of allowances is needed for the net salary in the payments
// sheet.
inline Sheet employees_sheet() {
  Sheet s = headed("الموظفين", {{"A", "الكود"}, {"B", "الاسم"}, {"C", "الوظيفة"}, {"D", "تاريخ التعيين"},
                                  {"E", "الأساسي"}, {"F", "البدلات"}, {"G", "سلف"}, {"H", "مستحق"}});
  s.row(6, {{"A", "E1"}, {"B", "أحمد حسن"}, {"C", "محاسب"}, {"D", date("2023-06-01")}, {"E", 6000}, {"F", 500}});
  return s;
}

// The insurance amounts follow the settings rates on the basic salary: 6000 × 0.11 = 660 and 6000
// × 0.1875 = 1125. With the allowances from the employees sheet the net is 6000 + 500 - 660 - 100
// - 1000 = 4740, the amount V-5 pays.
inline Sheet payroll_sheet() {
  Sheet s = headed("المرتبات", {{"A", "التاريخ"}, {"B", "الموظف"}, {"D", "الأساسي"}, {"G", "إضافي"},
                                  {"I", "تأمينات"}, {"J", "ضريبة"}, {"K", "سلف"}, {"L", "خصومات"}, {"N", "حصة الشركة"}});
  // Deducts the advance of 8 January: posted at the month's end, after it.
  s.row(6, {{"A", date("2024-01-15")}, {"B", "أحمد حسن"}, {"D", 6000}, {"G", 0}, {"I", 660}, {"J", 100}, {"K", 1000},
            {"L", 0}, {"N", 1125}});
  return s;
}

// Every sheet of the layout, in the order the old program writes them.
inline std::vector<Sheet> minimal_sheets() {
  // Sales stand before purchases here, while erp_trade_sheets lists purchases first. An import
  // that simply followed the workbook's order would meet the sale of mice before the purchase that
  // brings them into stock.
  return {settings_sheet(),      chart_sheet(),         customers_sheet(),  suppliers_sheet(),
          items_sheet(),         sales_sheet(),         sales_returns_sheet(), purchases_sheet(),
          purchase_returns_sheet(), receipts_sheet(),   payments_sheet(),   stock_counts_sheet(),
          journal_sheet(),       assets_sheet(),        employees_sheet(),  payroll_sheet()};
}

// The copy in testdata is made from these bytes, so after a change to any sheet it differs until
// it is made again.
inline std::string minimal_xlsx() { return testing_xlsx::xlsx(minimal_sheets()); }

}  // namespace testing_erp
