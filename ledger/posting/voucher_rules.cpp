/*
 * Defines the fixed table of voucher types and looks rules up in it by name. Callers get
 * references or pointers into the table itself, never copies, and an unknown name gives a null
 * pointer.
 */
#include "ledger/posting/voucher_rules.h"

namespace {

using P = VoucherParty;
using C = VoucherCounter;

// The size is repeated in voucher_rules. More rows than 13 don't compile, while fewer would leave
// blank rows at the end. Rows whose first flag is false end with an account key; in the others
// that last field is empty.
const std::array<VoucherRule, 13> kRules = {{
    {"customer_receipt", "قبض من عميل", "receipt", P::Customer, true, C::PartyControl, "acc.customers", false, ""},
    {"other_revenue", "إيراد آخر", "receipt", P::None, true, C::RequiredRevenue, "", false, ""},
    {"partner_deposit", "إيداع شريك", "receipt", P::None, true, C::GivenOrKey, "acc.partners", false, ""},
    {"loan_received", "استلام قرض", "receipt", P::None, true, C::GivenOrKey, "acc.loans", false, ""},
    {"discount_allowed", "خصم مسموح به (عميل)", "receipt", P::Customer, false, C::PartyControl, "acc.customers", false,
     "acc.discount_allowed"},
    {"bad_debt", "دين معدوم (عميل)", "receipt", P::Customer, false, C::PartyControl, "acc.customers", false,
     "acc.bad_debts"},
    {"supplier_payment", "دفع لمورد", "payment", P::Supplier, true, C::PartyControl, "acc.suppliers", true, ""},
    {"expense", "مصروف", "payment", P::None, true, C::RequiredSpend, "", true, ""},
    {"partner_withdrawal", "سحب شريك", "payment", P::None, true, C::GivenOrKey, "acc.partners", true, ""},
    {"loan_repayment", "سداد قرض", "payment", P::None, true, C::GivenOrKey, "acc.loans", true, ""},
    {"fixed_asset_purchase", "شراء أصل ثابت", "payment", P::None, true, C::GivenOrKey, "acc.fixed_assets", true, ""},
    {"transfer", "تحويل بين حسابات نقدية", "payment", P::None, true, C::CashTarget, "", true, ""},
    {"discount_earned", "خصم مكتسب (مورد)", "payment", P::Supplier, false, C::PartyControl, "acc.suppliers", true,
     "acc.discount_earned"},
}};

}  // namespace

const std::array<VoucherRule, 13>& voucher_rules() { return kRules; }

// Compares the exact name, case included, and takes the first match, so names must stay unique.
const VoucherRule* voucher_rule_find(std::string_view name) {
  for (const auto& r : kRules)
    if (r.name == name) return &r;
  // Callers must test for null before using the rule.
  return nullptr;
}
