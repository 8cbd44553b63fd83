/*
 * Creates the master records that the rest of the conversion refers to, and keeps in the shared
 * AccessWork the maps from Access numbers to new ids. Names go through one route: trimmed,
 * replaced by a numbered label when blank, made unique within their own set, then handed to the
 * ledger. Customers, suppliers and items each have a separate set, so a customer and a supplier
 * may share a name. A refused record returns an error at once, while a renamed one only adds a
 * warning.
 */
#include "import/access/conversion/access_masters.h"

#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/master/items.h"

namespace {

std::optional<std::string> present(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return s;
}

// Changes only A to Z, so the bytes of Arabic text pass through untouched.
std::string lower_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

Status parties_of(AccessWork& w, PartyKind kind) {
  const bool customer = kind == PartyKind::Customer;
  const std::string_view word = customer ? "عميل" : "مورد";
  auto& used = customer ? w.customer_names : w.supplier_names;
  auto& map = customer ? w.customers : w.suppliers;
  for (const AccessParty& p : customer ? w.data.customers : w.data.suppliers) {
    // Trimming comes before the uniqueness check, so "Ali" and " Ali " count as the same name and
    // the second becomes "Ali (2)".
    std::string name = trim(p.name);
    if (name.empty()) name = fill("{} Access رقم {}", {word, num(p.id)});
    std::string given = unique_name(used, name);
    if (given != name) w.warnings.add(fill("{} رقم {} في Access اسمه متكرر، فاتسجل باسم مميز.", {word, num(p.id)}));
    auto id = party_create(w.c, kind, NewParty{given, present(p.phone), present(p.address), 0});
    if (!id) return invalid(fill("{} رقم {} في Access: {}", {word, num(p.id), error_text(id.error())}));
    map[p.id] = *id;
    ++(customer ? w.report.customers : w.report.suppliers);
  }
  return {};
}

}  // namespace

std::string unique_name(std::set<std::string>& used, const std::string& name) {
  std::string candidate = name;
  // Counting starts at 2 and steps over suffixed names already taken: with "A" and "A (2)" in use,
  // another "A" becomes "A (3)".
  for (std::int64_t n = 2; used.contains(candidate); ++n) candidate = name + " (" + num(n) + ")";
  used.insert(candidate);
  return candidate;
}

Status access_company(AccessWork& w) {
  const std::pair<std::string_view, const std::string*> pairs[] = {
      {"company_name", &w.data.shop_name}, {"company_phone", &w.data.shop_phone}, {"company_address", &w.data.shop_address}};
  for (const auto& [key, value] : pairs) {
    if (value->empty()) continue;
    // A value already in the books wins; only a missing or empty one is filled.
    auto current = TRY(settings_get(w.c, key));
    if (!current || current->empty()) TRYV(settings_set(w.c, key, *value));
  }
  return {};
}

Status access_parties(AccessWork& w) {
  TRYV(parties_of(w, PartyKind::Customer));
  return parties_of(w, PartyKind::Supplier);
}

Status access_items(AccessWork& w) {
  for (const AccessItem& i : w.data.items) {
    std::string name = trim(i.name);
    if (name.empty()) name = fill("صنف Access رقم {}", {num(i.id)});
    std::string given = unique_name(w.item_names, name);
    if (given != name) w.warnings.add(fill("الصنف رقم {} في Access اسمه متكرر، فاتسجل باسم مميز.", {num(i.id)}));
    // The stock flag alone decides what is a service. The type text can only raise the warning
    // below.
    const bool service = !i.track_stock;
    const std::string type = lower_ascii(i.item_type);
    if (i.track_stock && (type.find("service") != std::string::npos || type.find("خدم") != std::string::npos)) {
      w.warnings.add(fill("الصنف رقم {} نوعه خدمة بس عليه متابعة مخزون في Access، فاتسجل صنف بمخزون.", {num(i.id)}));
    }
    NewItem item{given, i.unit.empty() ? std::string("وحدة") : i.unit, std::max<std::int64_t>(i.sale_price, 0),
                 std::max<std::int64_t>(i.reorder_milli, 0), service};
    auto id = item_create(w.c, item);
    if (!id) return invalid(fill("الصنف رقم {} في Access: {}", {num(i.id), error_text(id.error())}));
    // Keeps a pointer into w.data, so that data must stay in place while w.items is used. A
    // repeated Access number leaves the last item here.
    w.items[i.id] = AccessItemRef{*id, &i};
    ++w.report.items;
    if (service) ++w.report.services;
  }
  w.cogs = TRY(account_by_key(w.c, "acc.cogs"));
  return {};
}

Result<std::int64_t> placeholder_party(AccessWork& w, PartyKind kind) {
  const bool customer = kind == PartyKind::Customer;
  auto& slot = customer ? w.placeholder_customer : w.placeholder_supplier;
  if (slot) return *slot;
  std::string name = customer ? "عميل غير محدد (من Access)" : "مورد غير محدد (من Access)";
  auto id = party_create(w.c, kind, NewParty{name, std::nullopt, std::nullopt, 0});
  if (!id) return fail(id.error());
  (customer ? w.customer_names : w.supplier_names).insert(name);
  ++(customer ? w.report.customers : w.report.suppliers);
  // Filled only after the party exists, so a failed creation is not remembered as a placeholder.
  slot = *id;
  return *id;
}
