/*
 * Copies rows that are already read into JSON values held in memory, so the caller can still place
 * them in a larger answer. Each list function fills an array with one object per row, in the order
 * given, and nothing is filtered or sorted.
 */
#include "app/json/master_json.h"

#include <string>

#include "app/json/json_opt.h"

OJson accounts_to_json(const std::vector<AccountRow>& list) {
  // Starting from an explicit array makes an empty list answer [].
  OJson out = OJson::array();
  for (const auto& a : list) {
    OJson o = OJson::object();
    o["id"] = a.id;
    o["code"] = a.code;
    o["name"] = a.name;
    o["type"] = a.type;
    o["category"] = a.category;
    o["is_cash"] = a.is_cash;
    o["active"] = a.active;
    out.push_back(std::move(o));
  }
  return out;
}

OJson party_to_json(const PartyRow& p) {
  OJson o = OJson::object();
  o["id"] = p.id;
  o["kind"] = std::string(party_kind_text(p.kind));
  o["code"] = p.code;
  o["name"] = p.name;
  // The key is assigned whatever json_opt returns, so phone and address are present for each
  // party.
  o["phone"] = json_opt(p.phone);
  o["address"] = json_opt(p.address);
  o["credit_limit"] = p.credit_limit;
  return o;
}

OJson parties_to_json(const std::vector<PartyRow>& list) {
  OJson out = OJson::array();
  for (const auto& p : list) out.push_back(party_to_json(p));
  return out;
}

OJson items_to_json(const std::vector<ItemRow>& list) {
  OJson out = OJson::array();
  for (const auto& i : list) {
    OJson o = OJson::object();
    o["id"] = i.id;
    o["code"] = i.code;
    o["name"] = i.name;
    o["unit"] = i.unit;
    o["sale_price"] = i.sale_price;
    o["reorder_milli"] = i.reorder_milli;
    o["on_hand_milli"] = i.on_hand_milli;
    o["stock_value"] = i.stock_value;
    o["is_service"] = i.is_service;
    out.push_back(std::move(o));
  }
  return out;
}

OJson party_balances_to_json(const std::vector<PartyBalance>& list) {
  OJson out = OJson::array();
  for (const auto& b : list) {
    OJson o = OJson::object();
    o["id"] = b.id;
    o["code"] = b.code;
    o["name"] = b.name;
    o["balance"] = b.balance;
    o["credit_limit"] = b.credit_limit;
    // Copied from the row, not worked out from balance and credit_limit, so a change of the limit
    // rule does not belong here.
    o["over_limit"] = b.over_limit;
    out.push_back(std::move(o));
  }
  return out;
}
