#pragma once
// How the master-data input records and the party kind are read from JSON
// (an object by key, or an array in field order).
#include <array>
#include <string_view>

#include "ledger/core/record_reader.h"
#include "ledger/master/accounts.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"

template <>
struct RecordDef<NewAccount> {
  static constexpr std::string_view name = "NewAccount";
  static inline const auto fields = std::tuple{
      field_required("code", &NewAccount::code),
      field_required("name", &NewAccount::name),
      field_required("type", &NewAccount::type),
      field_required("category", &NewAccount::category),
      field_default("is_cash", &NewAccount::is_cash),
  };
};

template <>
struct RecordDef<NewParty> {
  static constexpr std::string_view name = "NewParty";
  static inline const auto fields = std::tuple{
      field_required("name", &NewParty::name),
      field_optional("phone", &NewParty::phone),
      field_optional("address", &NewParty::address),
      field_default("credit_limit", &NewParty::credit_limit),
  };
};

template <>
struct RecordDef<NewItem> {
  static constexpr std::string_view name = "NewItem";
  static inline const auto fields = std::tuple{
      field_required("name", &NewItem::name),
      field_required("unit", &NewItem::unit),
      field_default("sale_price", &NewItem::sale_price),
      field_default("reorder_milli", &NewItem::reorder_milli),
      field_default("is_service", &NewItem::is_service),
  };
};

// Read strictly: only the two exact texts.
template <>
struct ChoiceDef<PartyKind> {
  static constexpr std::array<std::string_view, 2> names = {"customer", "supplier"};
};
