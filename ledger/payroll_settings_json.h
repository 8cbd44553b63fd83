#pragma once
// The JSON form of the payroll settings: the stored text of the setting
// "payroll" and the IPC form are the same.
#include <string>

#include "ledger/payroll_settings.h"

// Compact JSON with the keys in field order; `upto` null when absent.
std::string payroll_settings_to_json(const PayrollSettings& s);
