/*
 * Fills a new book with its master data through the ledger's own create functions and returns the
 * ids and figures the generator works from. Accounts come first, then items, customers, suppliers
 * and employees, and the first error ends the run through TRY. Names are put together from short
 * word lists by index, while prices, limits and wages are drawn from the caller's rng. The draws
 * share one sequence, so adding, dropping or moving one changes every later figure for the same
 * seed.
 */
#include "bench/book_masters.h"

#include <array>

#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/master/accounts.h"
#include "ledger/master/employees.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"

namespace {

// 25 first names by 20 families give 500 pairs, exactly enough for kBookCustomers without a
// repeat. Shortening either list would produce customers with equal names.
constexpr std::array<const char*, 25> kFirstNames = {
    "محمد",  "أحمد",  "محمود", "مصطفى", "علي",   "حسن",   "حسين", "إبراهيم", "يوسف", "عمر",
    "خالد",  "طارق",  "سامي",  "هاني",  "وليد",  "شريف",  "كريم", "عادل",    "ياسر", "مجدي",
    "فاطمة", "مريم",  "نورا",  "هدى",   "سارة"};
constexpr std::array<const char*, 20> kFamilies = {
    "السيد",  "عبد الله", "حسانين", "الشافعي", "منصور", "عبد الرحمن", "فهمي",  "شاهين", "النجار", "الجمال",
    "عثمان", "رزق",      "سليمان", "بدوي",    "حجازي", "المصري",     "رمضان", "زكي",   "سالم",   "عطية"};
constexpr std::array<const char*, 10> kGoods = {"زيت", "سكر", "أرز", "مكرونة", "شاي", "صابون", "منظف", "عصير", "بسكويت", "جبنة"};
constexpr std::array<const char*, 4> kSizes = {"صغير", "وسط", "كبير", "عائلي"};

// Pads to three digits, 7 to "007"; a longer number is left as it is.
std::string three(int n) {
  std::string s = std::to_string(n);
  while (s.size() < 3) s = "0" + s;
  return s;
}

Result<std::int64_t> cash_account_add(Conn& c, const char* code, const char* name) {
  NewAccount a;
  a.code = code;
  a.name = name;
  a.type = "asset";
  a.category = "نقدية وبنوك";
  a.is_cash = true;
  return account_insert(c, a);
}

}  // namespace

Result<BookMasters> book_masters_create(Conn& c, Rng& rng, const std::string& start_date) {
  BookMasters m;
  m.cash_accounts.push_back(TRY(account_by_key(c, "acc.cash")));
  // This code has to be in the chart of accounts already, while the three accounts after it are
  // added here.
  m.cash_accounts.push_back(TRY(account_id_by_code(c, "1102")));
  m.cash_accounts.push_back(TRY(cash_account_add(c, "1103", "خزينة الفرع")));
  m.cash_accounts.push_back(TRY(cash_account_add(c, "1104", "بنك الادخار")));
  m.cash_accounts.push_back(TRY(cash_account_add(c, "1105", "المحفظة الإلكترونية")));

  for (const char* code : {"5202", "5203", "5204", "5205", "5206", "5301", "5302", "5304"})
    m.expense_accounts.push_back(TRY(account_id_by_code(c, code)));
  m.accrued = TRY(account_id_by_code(c, "2103"));
  m.utilities = TRY(account_id_by_code(c, "5203"));
  m.rent = TRY(account_id_by_code(c, "5202"));
  m.freight = TRY(account_id_by_code(c, "5206"));
  m.other_revenue = TRY(account_id_by_code(c, "4201"));

  for (int i = 0; i < kBookItems; ++i) {
    BookItem it;
    // Services take the last places, i = 48 and 49, and keep a cost of 0.
    it.service = i >= kBookItems - kBookServices;
    it.by_weight = !it.service && i % 5 == 4;
    NewItem n;
    if (it.service) {
      n.name = i == kBookItems - 2 ? "خدمة توصيل" : "خدمة تركيب";
      n.unit = "خدمة";
      it.price = rng.range(20, 80) * 100;
    } else {
      // Goods and sizes repeat after 40 items: i = 0 and i = 40 get the same two words, and only
      // the number, 001 or 041, tells them apart.
      n.name = std::string(kGoods[static_cast<std::size_t>(i) % kGoods.size()]) + " " +
               kSizes[static_cast<std::size_t>(i / 10) % kSizes.size()] + " " + three(i + 1);
      n.unit = it.by_weight ? "كيلو" : "قطعة";
      it.cost = rng.range(300, 30000);
      // A markup of 25 to 60 percent. Multiplying before dividing keeps the percentage in whole
      // numbers, and the rest is cut off: a cost of 333 at 125 gives 416.
      it.price = it.cost * rng.range(125, 160) / 100;
      // Thousandths of a unit, so these are whole units.
      n.reorder_milli = rng.range(5, 40) * 1000;
    }
    n.sale_price = it.price;
    n.is_service = it.service;
    it.id = TRY(item_create(c, n));
    // A few items sell much more than the rest.
    it.weight = it.service ? 0 : static_cast<std::uint64_t>(1000 / (i % 17 + 2));
    // Stored only now that the id and weight are set. Weights fall from 500 at i % 17 == 0 to 55
    // at 16 and then start over; services have 0.
    m.items.push_back(it);
  }

  for (int i = 0; i < kBookCustomers; ++i) {
    NewParty p;
    // The first name changes with each customer and the family after every 25.
    p.name = std::string(kFirstNames[static_cast<std::size_t>(i) % kFirstNames.size()]) + " " +
             kFamilies[static_cast<std::size_t>(i / 25) % kFamilies.size()];
    // i * 7919 stays below the modulus for all 500 customers, so the numbers differ and the part
    // after the prefix has eight digits.
    p.phone = "010" + std::to_string(10000000 + i * 7919 % 90000000);
    // A limit is drawn for every fourth customer only; the others use up no draw.
    p.credit_limit = i % 4 == 0 ? rng.range(50, 500) * 10000 : 0;
    m.customers.push_back(TRY(party_create(c, PartyKind::Customer, p)));
  }
  for (int i = 0; i < kBookSuppliers; ++i) {
    NewParty p;
    // Families repeat after 20 suppliers, so the number keeps the names apart.
    p.name = std::string("شركة ") + kFamilies[static_cast<std::size_t>(i) % kFamilies.size()] + " للتوريدات " +
             three(i + 1);
    m.suppliers.push_back(TRY(party_create(c, PartyKind::Supplier, p)));
  }
  for (int i = 0; i < kBookEmployees; ++i) {
    NewEmployee e;
    e.name = std::string(kFirstNames[static_cast<std::size_t>(i * 3) % kFirstNames.size()]) + " " +
             kFamilies[static_cast<std::size_t>(i * 7 + 3) % kFamilies.size()] + " " + three(i + 1);
    e.job = i == 0 ? "مدير" : i < 4 ? "محاسب" : "بائع";
    e.hired = start_date;
    e.national_id = "2900101" + std::to_string(1000000 + i);
    e.basic = rng.range(60, 200) * 10000;
    e.allowances = rng.range(5, 30) * 10000;
    // The insured wage follows the basic pay alone, without the allowances.
    e.insured_wage = e.basic;
    m.employees.push_back(TRY(employee_create(c, e)));
  }
  return m;
}
