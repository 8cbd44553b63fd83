/*
 * Writes the helper's answer as JSON text and reads such text back into the same types. The writer
 * appends straight to one string; the reader is a SAX handler that keeps a stack of frames, one
 * for each object or array still open, and fills the tables or the failure as events arrive. An
 * event that does not fit the top frame returns false, which ends the parse. Both directions share
 * the stage words, and a change to the shape has to be made in the writer and in the handler's key
 * and context checks alike.
 */
#include "import/access/reader_answer.h"

#include <array>
#include <cstdint>

#include "ledger/core/json.h"

namespace {

// Indexed by ReaderFailure::Stage in both directions, so the words must stand in the order of the
// enumerators: Read is 3 and gives "read". A new stage needs a word here and a larger array size.
constexpr std::array<std::string_view, 5> kStages = {"alloc", "connect", "tables", "read", "damaged"};

// Names and texts go through the JSON library for quoting, so a quote or line break inside one
// cannot end the string early.
void put_string(std::string& out, std::string_view s) { out += json_dump(Json(std::string(s))); }

void put_strings(std::string& out, const std::vector<std::string>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    put_string(out, list[i]);
  }
  out += ']';
}

// The columns are written before the rows because key() refuses a table that has them the other
// way round.
void put_table(std::string& out, const NamedTable& nt) {
  out += "{\"name\":";
  put_string(out, nt.first);
  out += ",\"columns\":";
  put_strings(out, nt.second.columns);
  out += ",\"rows\":[";
  for (std::size_t r = 0; r < nt.second.rows.size(); ++r) {
    if (r) out += ',';
    out += '[';
    const OdbcRow& row = nt.second.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      if (row[c]) put_string(out, *row[c]);
      else out += "null";
    }
    out += ']';
  }
  out += "]}";
}

// The reader of the answer: a fixed nesting of objects and arrays, checked
// event by event, so that nothing of another shape is ever built.
class AnswerSax {
 public:
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // Moves the result out, so it can be asked for only once. Without the end of the outermost
  // object there is no answer, however much was filled in before.
  std::optional<ReaderAnswer> answer() {
    if (!done_) return std::nullopt;
    if (failure_seen_) return ReaderAnswer(std::move(failure_));
    return ReaderAnswer(std::move(tables_));
  }

  bool null() {
    // Only a cell may be null; a null table name, column or system table is refused.
    if (top() != Ctx::Row) return false;
    row_->emplace_back(std::nullopt);
    return true;
  }
  bool boolean(bool) { return false; }
  bool number_integer(Json::number_integer_t) { return false; }
  bool number_unsigned(Json::number_unsigned_t) { return false; }
  bool number_float(Json::number_float_t, const string_t&) { return false; }
  bool binary(binary_t&) { return false; }

  bool string(string_t& s) {
    switch (top()) {
      case Ctx::Tables: tables_.tables.push_back(std::move(s)); return true;
      case Ctx::System: tables_.system.push_back(std::move(s)); return true;
      case Ctx::Columns: table().columns.push_back(std::move(s)); return true;
      case Ctx::Row: row_->emplace_back(std::move(s)); return true;
      case Ctx::TableObj:
        // Of a table's three keys only the name takes a string. Columns and rows must open an
        // array instead.
        if (frame().pending != Key::Name) return false;
        tables_.read.back().first = std::move(s);
        return took_value();
      case Ctx::FailureObj: return failure_field(std::move(s));
      default: return false;
    }
  }

  bool start_object(std::size_t) {
    if (stack_.empty()) {
      // Both flags stay set once raised, so a second outermost object is refused.
      if (done_ || started_) return false;
      started_ = true;
      return push(Ctx::TopObj);
    }
    if (top() == Ctx::Read) {
      tables_.read.emplace_back();
      return push(Ctx::TableObj);
    }
    if (top() == Ctx::TopObj && frame().pending == Key::Failure) {
      failure_seen_ = true;
      return push(Ctx::FailureObj);
    }
    return false;
  }

  bool key(string_t& k) {
    Frame& f = frame();
    // A pending key still waits for its value. It is set here and cleared by took_value once the
    // value is complete.
    if (f.pending != Key::None) return false;
    Key want = Key::None;
    if (f.ctx == Ctx::TopObj)
      want = k == "tables"    ? Key::Tables
             : k == "system"  ? Key::System
             : k == "read"    ? Key::Read
             : k == "failure" ? Key::Failure
                              : Key::None;
    else if (f.ctx == Ctx::TableObj) want = k == "name" ? Key::Name : k == "columns" ? Key::Columns : k == "rows" ? Key::Rows : Key::None;
    else if (f.ctx == Ctx::FailureObj)
      want = k == "stage" ? Key::Stage : k == "table" ? Key::Table : k == "state" ? Key::State : k == "message" ? Key::Message : Key::None;
    // An unknown key and a repeated one are both refused: the second "tables" in one object finds
    // its bit already set.
    if (want == Key::None || (f.seen & bit(want))) return false;
    // The rows are checked against the columns, so the columns come first.
    if (want == Key::Rows && !(f.seen & bit(Key::Columns))) return false;
    f.seen |= bit(want);
    f.pending = want;
    return true;
  }

  bool end_object() {
    Frame& f = frame();
    if (f.pending != Key::None) return false;
    switch (f.ctx) {
      case Ctx::TopObj: {
        // The two accepted sets exclude each other. The listing keys give 2 + 4 + 8 = 14 and the
        // failure key gives 16, so an empty object (0), a missing key (6) or a mix of both shapes
        // (30) is refused.
        const unsigned listing = bit(Key::Tables) | bit(Key::System) | bit(Key::Read);
        if (f.seen != listing && f.seen != bit(Key::Failure)) return false;
        stack_.pop_back();
        done_ = true;
        return true;
      }
      case Ctx::TableObj:
        if (f.seen != (bit(Key::Name) | bit(Key::Columns) | bit(Key::Rows))) return false;
        break;
      case Ctx::FailureObj:
        if (f.seen != (bit(Key::Stage) | bit(Key::Table) | bit(Key::State) | bit(Key::Message))) return false;
        break;
      default: return false;
    }
    // The pop must come first, because took_value clears the pending key of the frame then on top.
    // After a failure that is the outermost object; after a table it is the "read" array, which
    // has no pending key.
    stack_.pop_back();
    return took_value();
  }

  bool start_array(std::size_t) {
    if (stack_.empty()) return false;
    Frame& f = frame();
    if (f.ctx == Ctx::TopObj && f.pending == Key::Tables) return push(Ctx::Tables);
    if (f.ctx == Ctx::TopObj && f.pending == Key::System) return push(Ctx::System);
    if (f.ctx == Ctx::TopObj && f.pending == Key::Read) return push(Ctx::Read);
    if (f.ctx == Ctx::TableObj && f.pending == Key::Columns) return push(Ctx::Columns);
    if (f.ctx == Ctx::TableObj && f.pending == Key::Rows) return push(Ctx::Rows);
    if (f.ctx == Ctx::Rows) {
      // Points into the rows vector, which may move its elements when it grows. That holds because
      // no further row can start until end_array has closed this one.
      row_ = &table().rows.emplace_back();
      return push(Ctx::Row);
    }
    return false;
  }

  bool end_array() {
    switch (top()) {
      case Ctx::Row:
        // A row must have one cell for each column: under the single column "A", both [] and
        // ["1","2"] are refused.
        if (row_->size() != table().columns.size()) return false;
        row_ = nullptr;
        stack_.pop_back();
        return true;
      case Ctx::Tables:
      case Ctx::System:
      case Ctx::Read:
      case Ctx::Columns:
      case Ctx::Rows: stack_.pop_back(); return took_value();
      default: return false;
    }
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  enum class Ctx { None, TopObj, Tables, System, Read, TableObj, Columns, Rows, Row, FailureObj };
  enum class Key { None, Tables, System, Read, Failure, Name, Columns, Rows, Stage, Table, State, Message };
  struct Frame {
    Ctx ctx = Ctx::None;
    Key pending = Key::None;
    unsigned seen = 0;
  };

  // One bit for each key, so a frame's seen set fits in an unsigned and is compared as a whole.
  static unsigned bit(Key k) { return 1u << static_cast<unsigned>(k); }
  Ctx top() const { return stack_.empty() ? Ctx::None : stack_.back().ctx; }
  Frame& frame() { return stack_.back(); }
  OdbcTable& table() { return tables_.read.back().second; }
  bool push(Ctx c) {
    stack_.push_back({c, Key::None, 0});
    return true;
  }
  // The value of the enclosing object's pending key is complete.
  bool took_value() {
    if (stack_.empty()) return false;
    frame().pending = Key::None;
    return true;
  }

  bool failure_field(std::string s) {
    switch (frame().pending) {
      case Key::Stage: {
        std::size_t i = 0;
        while (i < kStages.size() && kStages[i] != s) ++i;
        // The search ran through all the words without a match, so the stage is unknown and the
        // answer is refused before the index is cast to the enum.
        if (i == kStages.size()) return false;
        failure_.stage = static_cast<ReaderFailure::Stage>(i);
        break;
      }
      case Key::Table: failure_.table = std::move(s); break;
      case Key::State: failure_.state = std::move(s); break;
      case Key::Message: failure_.message = std::move(s); break;
      default: return false;
    }
    return took_value();
  }

  std::vector<Frame> stack_;
  bool started_ = false;
  bool done_ = false;
  bool failure_seen_ = false;
  ReaderTables tables_;
  ReaderFailure failure_;
  OdbcRow* row_ = nullptr;
};

}  // namespace

std::string reader_answer_json(const ReaderAnswer& a) {
  std::string out;
  if (const auto* f = std::get_if<ReaderFailure>(&a)) {
    out += "{\"failure\":{\"stage\":";
    // The stage must be one of the enumerators, since its number indexes the words directly.
    put_string(out, kStages[static_cast<std::size_t>(f->stage)]);
    out += ",\"table\":";
    put_string(out, f->table);
    out += ",\"state\":";
    put_string(out, f->state);
    out += ",\"message\":";
    put_string(out, f->message);
    out += "}}";
    return out;
  }
  const auto& t = std::get<ReaderTables>(a);
  out += "{\"tables\":";
  put_strings(out, t.tables);
  out += ",\"system\":";
  put_strings(out, t.system);
  out += ",\"read\":[";
  for (std::size_t i = 0; i < t.read.size(); ++i) {
    if (i) out += ',';
    put_table(out, t.read[i]);
  }
  out += "]}";
  return out;
}

std::optional<ReaderAnswer> reader_answer_parse(std::string_view json) {
  AnswerSax sax;
  // The parser reports its errors to the handler, which stops it.
  try {
    // The last argument makes the parser demand the end of the input after the value, so a full
    // answer followed by " {}" is refused.
    if (!Json::sax_parse(json.begin(), json.end(), &sax, Json::input_format_t::json, true)) return std::nullopt;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return sax.answer();
}
