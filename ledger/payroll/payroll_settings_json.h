#pragma once
// The JSON form of the payroll settings: the stored text of the setting
// "payroll" and the IPC form are the same. Every field is required except
// `upto`, whose absence or null means no upper bound.
#include <string>
#include <string_view>

#include "ledger/core/record_reader.h"
#include "ledger/payroll/payroll_settings.h"

template <>
struct RecordDef<InsuranceLimits> {
  static constexpr std::string_view name = "InsuranceLimits";
  static inline const auto fields = std::tuple{
      field_required("year", &InsuranceLimits::year),
      field_required("min", &InsuranceLimits::min),
      field_required("max", &InsuranceLimits::max),
  };
};

template <>
struct RecordDef<Bracket> {
  static constexpr std::string_view name = "Bracket";
  static inline const auto fields = std::tuple{
      field_optional("upto", &Bracket::upto),
      field_required("bp", &Bracket::bp),
  };
};

template <>
struct RecordDef<PhaseOut> {
  static constexpr std::string_view name = "PhaseOut";
  static inline const auto fields = std::tuple{
      field_required("above", &PhaseOut::above),
      field_required("from_bracket", &PhaseOut::from_bracket),
  };
};

template <>
struct RecordDef<PayrollSettings> {
  static constexpr std::string_view name = "PayrollSettings";
  static inline const auto fields = std::tuple{
      field_required("employee_ins_bp", &PayrollSettings::employee_ins_bp),
      field_required("employer_ins_bp", &PayrollSettings::employer_ins_bp),
      field_required("limits", &PayrollSettings::limits),
      field_required("martyrs_bp", &PayrollSettings::martyrs_bp),
      field_required("exemption", &PayrollSettings::exemption),
      field_required("brackets", &PayrollSettings::brackets),
      field_required("phase_out", &PayrollSettings::phase_out),
  };
};

// Compact JSON with the keys in field order; `upto` null when absent.
std::string payroll_settings_to_json(const PayrollSettings& s);

// Reads a whole text: one JSON value and nothing after it, read as the
// record. Unlike an IPC argument, which arrives already parsed, the text
// still shows a key given twice; a field of any of the four records given
// twice refuses it with "duplicate field `{}`".
ReadResult<PayrollSettings> payroll_settings_from_json(std::string_view text);
