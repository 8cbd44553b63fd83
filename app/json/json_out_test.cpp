#include "app/json/json_out.h"

#include <gtest/gtest.h>

#include "ledger/core/json.h"

namespace {

// Texts the writer copies as they stand and texts it must escape or mend.
const std::vector<std::string> kTexts = {
    "", "abc", "عميل ١٢", "€ and \x7F", "a\"b", "a\\b", "line\nbreak\ttab", std::string("\x00\x01\x1F", 3),
    "\xC0\xAF",      // overlong
    "\xED\xA0\x80",  // an encoded surrogate
    "cut \xD8",      // half a character
    "\xF4\x90\x80\x80",  // past U+10FFFF
};

TEST(JsonOut, TextsAreWrittenAsTheJsonLibraryWritesThem) {
  for (const std::string& t : kTexts) {
    JsonOut o;
    o.value(t);
    EXPECT_EQ(o.take(), json_dump(Json(t))) << t;
    JsonOut k;
    k.begin_object().key(t).null().end_object();
    EXPECT_EQ(k.take(), json_dump(Json{{t, nullptr}})) << t;
  }
}

TEST(JsonOut, MeasuringCountsExactlyWhatWritingWrites) {
  auto write = [](JsonOut& o) {
    o.begin_object().key("rows").begin_array();
    for (const std::string& t : kTexts) o.begin_object().key("text").value(t).key("n").value(-12).end_object();
    o.end_array().key("ok").value(true).key("none").null().end_object();
  };
  JsonOut measure = JsonOut::measuring();
  write(measure);
  JsonOut o;
  write(o);
  EXPECT_EQ(measure.size(), o.size());
  EXPECT_EQ(o.take().size(), measure.size());
}

}  // namespace
