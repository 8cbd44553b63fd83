#pragma once
// The master data of the generated book: five cash and bank accounts, fifty
// items (two of them services, ten sold by weight), five hundred customers,
// fifty suppliers and ten employees, created through the ledger's own
// functions; with the figures the generator keeps for each.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/rng.h"
#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

inline constexpr int kBookItems = 50;
inline constexpr int kBookServices = 2;
inline constexpr int kBookByWeight = 10;
inline constexpr int kBookCustomers = 500;
inline constexpr int kBookSuppliers = 50;
inline constexpr int kBookCashAccounts = 5;
inline constexpr int kBookEmployees = 10;

struct BookItem {
  std::int64_t id = 0;
  bool service = false;
  bool by_weight = false;  // quantities in grams, else whole units
  Money cost = 0;          // the supplier's price per unit
  Money price = 0;         // the sale price per unit
  std::uint64_t weight = 1;         // how often it sells, relative to the others
  std::int64_t target_milli = 0;    // what a purchase fills the stock up to
};

struct BookMasters {
  std::vector<std::int64_t> cash_accounts;  // [0] the main cash box (acc.cash), [1] the bank
  std::vector<BookItem> items;
  std::vector<std::int64_t> customers;  // by how much they buy: [0] buys most
  std::vector<std::int64_t> suppliers;
  std::vector<std::int64_t> employees;
  // Accounts the vouchers and entries name.
  std::vector<std::int64_t> expense_accounts;
  std::int64_t accrued = 0;        // 2103 accrued expenses
  std::int64_t utilities = 0;      // 5203
  std::int64_t rent = 0;           // 5202
  std::int64_t freight = 0;        // 5206, the free lines of purchases
  std::int64_t other_revenue = 0;  // 4201
};

Result<BookMasters> book_masters_create(Conn& c, Rng& rng, const std::string& start_date);
