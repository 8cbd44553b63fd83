#pragma once
// What each of the thirteen voucher types does, as data: the document kind it
// creates, the party it needs, whether money moves through a cash account,
// how its counter account is chosen and on which side each account stands.
#include <array>
#include <string_view>

enum class VoucherParty { None, Customer, Supplier };

enum class VoucherCounter {
  PartyControl,     // the party control account of counter_key
  RequiredRevenue,  // account_id required, a revenue account
  RequiredSpend,    // account_id required, an expense, asset or liability account
  GivenOrKey,       // account_id (checked) when given, else the account of counter_key
  CashTarget,       // account_id required, another cash account (transfers)
};

struct VoucherRule {
  std::string_view name;   // stored in docs.voucher_type
  std::string_view label;  // Arabic label, also the entry memo of a voucher without a note
  std::string_view kind;   // "receipt" or "payment"
  VoucherParty party;
  bool cash;
  VoucherCounter counter;
  std::string_view counter_key;  // for PartyControl and GivenOrKey
  bool counter_debit;            // the counter account is debited (else credited)
  // The account facing the counter account when no money moves.
  std::string_view settlement_key;
};

// The thirteen types in their fixed order.
const std::array<VoucherRule, 13>& voucher_rules();
// The rule of a type name; null for any other text.
const VoucherRule* voucher_rule_find(std::string_view name);
