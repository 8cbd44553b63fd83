/*
 * Checks the JSON form of the payroll settings in both directions: the exact text the writer
 * gives, the round trip, and the message for each kind of refused text. Most refusals splice one
 * change into a small valid text, so the message can be traced to that change. The last test reads
 * an already parsed value through json_read, the route that has no check for repeated keys.
 */
#include "ledger/payroll/payroll_settings_json.h"

#include <gtest/gtest.h>

namespace {
// The built-in defaults exactly as the writer must give them. The writer, round-trip and IPC tests
// all compare against it, so a change to the defaults has to be made here as well.
const std::string kDefaultJson =
    R"({"employee_ins_bp":1100,"employer_ins_bp":1875,)"
    R"("limits":[{"year":2026,"min":270000,"max":1670000},{"year":2027,"min":320000,"max":1930000}],)"
    R"("martyrs_bp":5,"exemption":2000000,)"
    R"("brackets":[{"upto":4000000,"bp":0},{"upto":5500000,"bp":1000},{"upto":7000000,"bp":1500},)"
    R"({"upto":20000000,"bp":2000},{"upto":40000000,"bp":2250},{"upto":120000000,"bp":2500},{"upto":null,"bp":2750}],)"
    R"("phase_out":[{"above":60000000,"from_bracket":1},{"above":70000000,"from_bracket":2},)"
    R"({"above":80000000,"from_bracket":3},{"above":90000000,"from_bracket":4},{"above":120000000,"from_bracket":5}]})";

// A small valid text with one place to splice a change into.
std::string small(const std::string& limits_row = R"({"year":2026,"min":1,"max":2})",
                  const std::string& bracket = R"({"bp":10})", const std::string& extra = "") {
  // The extra text lands after the phase_out list and before the closing brace, so it has to begin
  // with a comma: ,"exemption":9 gives the top object a second exemption.
  return R"({"employee_ins_bp":1,"employer_ins_bp":2,"limits":[)" + limits_row +
         R"(],"martyrs_bp":3,"exemption":4,"brackets":[)" + bracket + R"(],"phase_out":[{"above":5,"from_bracket":0}])" +
         extra + "}";
}
}  // namespace

// Comparing whole strings catches a changed key order, an added blank or a left-out null, which a
// comparison of parsed values would miss.
TEST(PayrollSettingsJson, WriterFieldOrderNoBlanksNullUpto) {
  EXPECT_EQ(payroll_settings_to_json(payroll_settings_default()), kDefaultJson);
  // Empty lists are written as [] and not left out, because the reader requires all three list
  // fields.
  EXPECT_EQ(payroll_settings_to_json(PayrollSettings{}),
            R"({"employee_ins_bp":0,"employer_ins_bp":0,"limits":[],"martyrs_bp":0,"exemption":0,"brackets":[],"phase_out":[]})");
}

TEST(PayrollSettingsJson, ReadsBackWhatWasWritten) {
  auto r = payroll_settings_from_json(kDefaultJson);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, payroll_settings_default());
  // The extremes of each integer type must survive unchanged. A 64-bit amount that passed through
  // a double would not: INT64_MAX would be rounded to 2^63.
  PayrollSettings odd = payroll_settings_default();
  odd.limits = {{INT32_MIN, -5, INT64_MAX}, {INT32_MAX, 0, 0}};
  odd.phase_out = {{INT64_MIN, UINT32_MAX}};
  odd.brackets.front().upto = INT64_MIN;
  auto back = payroll_settings_from_json(payroll_settings_to_json(odd));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, odd);  // the reader checks shape only, not the save's rules
}

// Repeated keys count by where they stand: x twice in a limits row and note twice at the top are
// read, while min twice in a row is refused even though both values are 1. Numbers must be written
// as integers, so 2.0 fails like 1.5. The year 2147483648 is one more than a 32-bit integer can
// hold.
TEST(PayrollSettingsJson, ReaderAcceptsAndRefuses) {
  struct Case {
    const char* what;
    std::string text;
    const char* want;  // null: reads
  } cases[] = {
      {"small", small(), nullptr},
      {"upto missing or null is unbounded", small(R"({"year":2026,"min":1,"max":2})", R"({"upto":null,"bp":1})"), nullptr},
      {"unknown keys ignored, even twice", small(R"({"year":1,"min":1,"max":2,"x":1,"x":2})", R"({"bp":1})", R"(,"note":"a","note":"b")"), nullptr},
      {"trailing blanks", small() + " \n", nullptr},
      {"empty text", "", "the text is not one JSON value"},
      {"not json", "payroll", "the text is not one JSON value"},
      {"text after the object", small() + " {}", "the text is not one JSON value"},
      {"empty object", "{}", "missing field `employee_ins_bp`"},
      {"last field missing", R"({"employee_ins_bp":1,"employer_ins_bp":2,"limits":[],"martyrs_bp":3,"exemption":4,"brackets":[]})",
       "missing field `phase_out`"},
      {"bp missing", small(R"({"year":2026,"min":1,"max":2})", R"({"upto":5})"), "missing field `bp`"},
      {"year missing", small(R"({"min":1,"max":2})"), "missing field `year`"},
      {"top key twice", small(R"({"year":2026,"min":1,"max":2})", R"({"bp":1})", R"(,"exemption":9)"), "duplicate field `exemption`"},
      {"row key twice", small(R"({"year":2026,"min":1,"min":1,"max":2})"), "duplicate field `min`"},
      {"bracket key twice", small(R"({"year":2026,"min":1,"max":2})", R"({"upto":null,"upto":null,"bp":1})"), "duplicate field `upto`"},
      {"fraction", small(R"({"year":2026,"min":1.5,"max":2})"), "invalid type: floating point `1.5`, expected i64"},
      {"whole fraction", small(R"({"year":2026,"min":1,"max":2.0})"), "invalid type: floating point `2.0`, expected i64"},
      {"year beyond 32 bits", small(R"({"year":2147483648,"min":1,"max":2})"), "invalid value: integer `2147483648`, expected i32"},
      {"negative from_bracket", R"({"employee_ins_bp":1,"employer_ins_bp":2,"limits":[],"martyrs_bp":3,"exemption":4,"brackets":[],"phase_out":[{"above":5,"from_bracket":-1}]})",
       "invalid value: integer `-1`, expected u32"},
      {"rate as text", R"({"employee_ins_bp":"1","employer_ins_bp":2,"limits":[],"martyrs_bp":3,"exemption":4,"brackets":[],"phase_out":[]})",
       "invalid type: string \"1\", expected i64"},
      {"limits not a list", R"({"employee_ins_bp":1,"employer_ins_bp":2,"limits":{},"martyrs_bp":3,"exemption":4,"brackets":[],"phase_out":[]})",
       "invalid type: map, expected a sequence"},
  };
  for (const auto& c : cases) {
    auto r = payroll_settings_from_json(c.text);
    if (!c.want) {
      EXPECT_TRUE(r) << c.what << ": " << (r ? "" : r.error());
    } else {
      // Stops the whole test if a text is wrongly accepted, since there is then no error to read
      // below. The expectations on the other branch let the remaining cases run.
      ASSERT_FALSE(r) << c.what;
      EXPECT_EQ(r.error(), c.want) << c.what;
    }
  }
}

TEST(PayrollSettingsJson, SmallTextReadsAsWritten) {
  auto r = payroll_settings_from_json(small(R"({"year":2026,"min":1,"max":2})", R"({"bp":10})"));
  ASSERT_TRUE(r);
  // The scalar fields hold the different values 1, 2, 3 and 4, so two fields swapped in the record
  // table would show. The bracket gave no upto and must read as unbounded.
  EXPECT_EQ(*r, (PayrollSettings{1, 2, {{2026, 1, 2}}, 3, 4, {{std::nullopt, 10}}, {{5, 0}}}));
}

TEST(PayrollSettingsJson, IpcArgumentReadsThroughTheRecordReader) {
  // No parser callback is passed, so the finder in payroll_settings_from_json plays no part; the
  // fields and types are checked by the same record reader.
  auto r = json_read<PayrollSettings>(Json::parse(kDefaultJson));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, payroll_settings_default());
  // Starts from a complete value and removes one field, so the missing phase_out is the sole
  // reason for the refusal.
  Json without = Json::parse(kDefaultJson);
  without.erase("phase_out");
  EXPECT_EQ(json_read<PayrollSettings>(without).error(), "missing field `phase_out`");
}
