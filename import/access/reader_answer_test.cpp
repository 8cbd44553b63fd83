/*
 * Checks the answer's writer and reader against each other and the reader alone against malformed
 * text. The round trips cover a listing, two failure stages and an empty listing; the refusals are
 * literal JSON strings that each have to come back as no answer.
 */
#include "import/access/reader_answer.h"

#include <gtest/gtest.h>

namespace {

ReaderTables sample() {
  ReaderTables t;
  t.tables = {"Customers", "Umsätze"};
  t.system = {"MSysObjects"};
  // The first customer's name holds Arabic, quotes and a line break, and the second has none, so
  // one table exercises both escaping and null cells.
  t.read = {{"Customers", {{"CustomerID", "CustomerName"}, {{"1", "أحمد \"الكبير\"\n"}, {"2", std::nullopt}}}}};
  return t;
}

TEST(AccessReaderAnswer, BothShapesReadBackAsWritten) {
  ReaderAnswer tables = sample();
  EXPECT_EQ(reader_answer_parse(reader_answer_json(tables)), tables);
  for (auto stage : {ReaderFailure::Stage::Read, ReaderFailure::Stage::Damaged}) {
    ReaderAnswer failure = ReaderFailure{stage, "Items", "HY000", "لا"};
    EXPECT_EQ(reader_answer_parse(reader_answer_json(failure)), failure);
  }
  // Three empty arrays are still a full listing, since the reader looks at which keys were seen
  // and not at what they held.
  ReaderAnswer empty = ReaderTables{};
  EXPECT_EQ(reader_answer_parse(reader_answer_json(empty)), empty);
}

TEST(AccessReaderAnswer, BrokenTextFromTheDriverIsWrittenAsReplacement) {
  ReaderTables t;
  t.tables = {"T"};
  // The literal is split after \xff because a following b would be taken as another hex digit of
  // the escape.
  t.read = {{"T", {{"C"}, {{std::string("a\xff" "b")}}}}};
  auto back = reader_answer_parse(reader_answer_json(t));
  ASSERT_TRUE(back);
  // The one bad byte comes back as the three bytes of U+FFFD, with the letters around it kept.
  EXPECT_EQ(*std::get<ReaderTables>(*back).read[0].second.rows[0][0], "a\xEF\xBF\xBD" "b");
}

// The cases include missing, unknown and repeated keys, rows ahead of columns, rows of the wrong
// width, values of the wrong type, and text that is cut off or goes on after the answer.
TEST(AccessReaderAnswer, AnythingOfAnotherShapeIsRefused) {
  const char* bad[] = {
      "",
      "[]",
      "null",
      "{}",
      "{\"tables\":[],\"system\":[]}",
      "{\"system\":[],\"read\":[]}",
      "{\"tables\":[],\"system\":[],\"read\":[],\"extra\":1}",
      "{\"tables\":[],\"system\":[],\"tables\":[],\"read\":[]}",
      "{\"tables\":[1],\"system\":[],\"read\":[]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":\"T\",\"columns\":[\"A\"]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":\"T\",\"rows\":[],\"columns\":[]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":\"T\",\"columns\":[\"A\"],\"rows\":[[\"1\",\"2\"]]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":\"T\",\"columns\":[\"A\"],\"rows\":[[]]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":\"T\",\"columns\":[\"A\"],\"rows\":[[true]]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":\"T\",\"columns\":[\"A\"],\"rows\":[[[\"1\"]]]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[{\"name\":null,\"columns\":[],\"rows\":[]}]}",
      "{\"tables\":[],\"system\":[],\"read\":[]} {}",
      "{\"tables\":[],\"system\":[],\"read\":[]",
      "{\"failure\":{\"stage\":\"connect\",\"table\":\"\",\"state\":\"\"}}",
      "{\"failure\":{\"stage\":\"boom\",\"table\":\"\",\"state\":\"\",\"message\":\"\"}}",
      "{\"failure\":{\"stage\":\"read\",\"table\":\"\",\"state\":\"\",\"message\":\"\"},\"tables\":[],\"system\":[],\"read\":[]}",
      "{\"tables\":[\"\xff\"],\"system\":[],\"read\":[]}",
      // The system tables are always listed, if only as none.
      "{\"tables\":[],\"read\":[]}",
      "{\"tables\":[],\"system\":[null],\"read\":[]}",
      "{\"tables\":[],\"system\":[],\"system\":[],\"read\":[]}",
  };
  // The text is printed on failure, as the loop gives the cases no names.
  for (const char* text : bad) EXPECT_FALSE(reader_answer_parse(text)) << text;
}

}  // namespace
