#pragma once
// The audit log: one row for every change of the books, the master data, the
// settings and the users, carrying the signed-in user.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// The actions the program records.
namespace audit_action {
inline constexpr std::string_view post = "post";
inline constexpr std::string_view void_doc = "void";
inline constexpr std::string_view allocate = "allocate";
inline constexpr std::string_view lock_period = "lock_period";
inline constexpr std::string_view restore = "restore";
inline constexpr std::string_view update_item = "update_item";
inline constexpr std::string_view update_party = "update_party";
inline constexpr std::string_view create_employee = "create_employee";
inline constexpr std::string_view update_employee = "update_employee";
inline constexpr std::string_view payroll_settings = "payroll_settings";
inline constexpr std::string_view create_asset = "create_asset";
inline constexpr std::string_view update_asset = "update_asset";
inline constexpr std::string_view login = "login";
inline constexpr std::string_view logout = "logout";
inline constexpr std::string_view user_create = "user_create";
inline constexpr std::string_view user_update = "user_update";
inline constexpr std::string_view user_password = "user_password";
}  // namespace audit_action

// Writes one row in the caller's transaction, when there is one: it is undone
// with the change it records. The user is the one signed in, or null.
Status audit_log_write(Conn& c, std::string_view action, std::optional<std::int64_t> doc_id,
                       std::string_view detail);
