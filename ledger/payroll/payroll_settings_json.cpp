/*
 * Turns the payroll settings into JSON text and back. Writing builds an ordered tree and dumps it.
 * Reading parses the text once while a callback passes each parse event to a DuplicateFinder,
 * since the finished Json value holds one entry per key and can't show a repetition; the value
 * then goes to json_read, which checks fields and types. Amounts and rates aren't range-checked
 * here.
 */
#include "ledger/payroll/payroll_settings_json.h"

#include <optional>
#include <vector>

#include "ledger/core/json.h"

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
    // Both arms are wrapped in OJson because a conditional needs one common type. The last default
    // bracket comes out as {"upto":null,"bp":2750}.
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
  // Keys appear in the text in the order they are assigned here, so moving a line changes the
  // stored form.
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

namespace {

// Which record an object of the text is, from where it stands: the top
// object is the settings, the elements of its three lists are their rows;
// anything else belongs to no record and is not looked into.
enum class Rec { None, Settings, Limits, Bracket, PhaseOut };

// These lists repeat the field names of the RecordDef tables by hand. A field added there but not
// here would still be read, yet its repetition would go unnoticed.
constexpr std::string_view kSettingsKeys[] = {"employee_ins_bp", "employer_ins_bp", "limits",   "martyrs_bp",
                                              "exemption",       "brackets",        "phase_out"};
constexpr std::string_view kLimitsKeys[] = {"year", "min", "max"};
constexpr std::string_view kBracketKeys[] = {"upto", "bp"};
constexpr std::string_view kPhaseOutKeys[] = {"above", "from_bracket"};

template <std::size_t N>
bool among(std::string_view key, const std::string_view (&keys)[N]) {
  for (auto k : keys)
    if (k == key) return true;
  return false;
}

bool is_field(Rec r, std::string_view key) {
  switch (r) {
    case Rec::Settings: return among(key, kSettingsKeys);
    case Rec::Limits: return among(key, kLimitsKeys);
    case Rec::Bracket: return among(key, kBracketKeys);
    case Rec::PhaseOut: return among(key, kPhaseOutKeys);
    case Rec::None: return false;
  }
  return false;
}

// One object or array that is still open. An array's frame keeps rec at None; which list it is
// follows from last_key of the frame below it.
struct Frame {
  bool object = false;
  Rec rec = Rec::None;
  std::string last_key;
  std::vector<std::string> seen;  // field keys met so far in this object
};

struct DuplicateFinder {
  std::vector<Frame> stack;
  std::optional<std::string> duplicate;

  // Must run before the new object is pushed, while the top frame is still the enclosing array. At
  // the first { inside "limits":[ the stack is settings object, array, so the answer is Limits. In
  // a list nested in that list the owner is itself an array, so the answer is None.
  Rec element_record() const {
    // An object directly inside a list that is the value of a settings key.
    if (stack.size() < 2 || stack.back().object) return Rec::None;
    const Frame& owner = stack[stack.size() - 2];
    if (owner.rec != Rec::Settings) return Rec::None;
    if (owner.last_key == "limits") return Rec::Limits;
    if (owner.last_key == "brackets") return Rec::Bracket;
    if (owner.last_key == "phase_out") return Rec::PhaseOut;
    return Rec::None;
  }

  // Returns true for every event, because false would make the parser drop the value.
  bool on(Json::parse_event_t event, const Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
        stack.push_back({true, stack.empty() ? Rec::Settings : element_record(), {}, {}});
        break;
      case E::array_start: stack.push_back({false, Rec::None, {}, {}}); break;
      case E::object_end:
      case E::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case E::key: {
        if (stack.empty() || !parsed.is_string()) break;
        Frame& f = stack.back();
        // Stored for unknown keys too; otherwise a list under an unknown key that follows "limits"
        // would be taken for limit rows.
        f.last_key = parsed.get<std::string>();
        if (!is_field(f.rec, f.last_key)) break;
        for (const auto& k : f.seen)
          if (k == f.last_key && !duplicate) duplicate = f.last_key;
        f.seen.push_back(f.last_key);
        break;
      }
      case E::value: break;
    }
    return true;
  }
};

}  // namespace

ReadResult<PayrollSettings> payroll_settings_from_json(std::string_view text) {
  DuplicateFinder finder;
  // The finder is captured by reference, so it has to outlive the parse call.
  Json::parser_callback_t cb = [&finder](int, Json::parse_event_t event, Json& parsed) {
    return finder.on(event, parsed);
  };
  Json v = Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error shows up as a discarded value. This test comes first, so
  // broken text that also repeats a field gets this message.
  if (v.is_discarded()) return std::unexpected(std::string("the text is not one JSON value"));
  if (finder.duplicate) return std::unexpected("duplicate field `" + *finder.duplicate + "`");
  return json_read<PayrollSettings>(v);
}
