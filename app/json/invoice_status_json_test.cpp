/*
 * Checks the status entry as a later and as the first entry of an object, and the whole object
 * with and without a paid date.
 */
#include "app/json/invoice_status_json.h"

#include <gtest/gtest.h>

namespace {

TEST(InvoiceStatusJson, TheEntryAndTheWholeObject) {
  JsonOut out;
  out.begin_object().key("id").value(7);
  invoice_status_to_json(out, "partial");
  out.end_object();
  EXPECT_EQ(out.text(), R"({"id":7,"status":"partial"})");

  JsonOut first;
  first.begin_object();
  invoice_status_to_json(first, "voided");
  first.end_object();
  EXPECT_EQ(first.text(), R"({"status":"voided"})");

  // Nothing is outstanding: 11400 less 1140 returned less 10260 allocated is 0.
  InvoiceStatus paid{11400, 1140, 10260, 0, "paid", "2024-03-01"};
  EXPECT_EQ(json_dump(invoice_status_object(paid)),
            R"({"total":11400,"returned":1140,"allocated":10260,"outstanding":0,"status":"paid","paid_date":"2024-03-01"})");
  // The absent date must come out as null, with its key kept.
  InvoiceStatus unpaid{500, 0, 0, 500, "unpaid", std::nullopt};
  EXPECT_EQ(json_dump(invoice_status_object(unpaid)),
            R"({"total":500,"returned":0,"allocated":0,"outstanding":500,"status":"unpaid","paid_date":null})");
}

}  // namespace
