#pragma once
// What a command requires of the signed-in user, and the check every command
// with a permission passes under the database lock.
#include <array>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app/dispatch/db_state.h"
#include "ledger/core/users.h"

// The nine permission codes, 0 to 8, in this order.
enum class Permission { sales, purchases, receipts, treasury, inventory, journals, voiding, reports, admin };

inline constexpr std::array<Permission, 9> kAllPermissions{
    Permission::sales,     Permission::purchases, Permission::receipts, Permission::treasury, Permission::inventory,
    Permission::journals,  Permission::voiding,   Permission::reports,  Permission::admin};

std::string_view permission_name(Permission p);

// An administrator holds all; an accountant all but admin; a cashier sales
// and receipts; a viewer reports.
bool role_grants(Role role, Permission p);

inline constexpr std::string_view kSignInFirst = "لازم تسجّل الدخول الأول";
inline constexpr std::string_view kNotAllowed = "مش مسموح لك تعمل ده. كلم المدير.";

// Allowed, or the refusal text. While no user exists everything is allowed;
// an empty list asks only for a signed-in user; otherwise any one code of the
// list suffices. The signed-in user's role and active flag are read afresh
// from `users`: a user who is gone or suspended is signed out here (both
// copies), and a changed role counts at once.
std::expected<void, std::string> permission_check(Db& db, std::span<const Permission> codes);
