/*
 * Builds the JSON from the inside out: the limits, brackets and phase-out steps become arrays
 * first and are then moved into the top object under their keys.
 */
#include "ledger/payroll_settings_json.h"

#include "ledger/json.h"

std::string payroll_settings_to_json(const PayrollSettings& s) {
  OJson limits = OJson::array();
  for (const auto& l : s.limits) {
    OJson o = OJson::object();
    o["year"] = l.year;
    o["min"] = l.min;
    o["max"] = l.max;
    limits.push_back(std::move(o));
  }
  OJson brackets = OJson::array();
  for (const auto& b : s.brackets) {
    OJson o = OJson::object();
    // An absent bound is written as an explicit null, so the key is there in both cases. Both arms
    // are wrapped in OJson because a number and nullptr share no type.
    o["upto"] = b.upto ? OJson(*b.upto) : OJson(nullptr);
    o["bp"] = b.bp;
    brackets.push_back(std::move(o));
  }
  OJson phase = OJson::array();
  for (const auto& p : s.phase_out) {
    OJson o = OJson::object();
    o["above"] = p.above;
    o["from_bracket"] = p.from_bracket;
    phase.push_back(std::move(o));
  }
  OJson j = OJson::object();
  j["employee_ins_bp"] = s.employee_ins_bp;
  j["employer_ins_bp"] = s.employer_ins_bp;
  j["limits"] = std::move(limits);
  j["martyrs_bp"] = s.martyrs_bp;
  j["exemption"] = s.exemption;
  j["brackets"] = std::move(brackets);
  j["phase_out"] = std::move(phase);
  return json_dump(j);
}
