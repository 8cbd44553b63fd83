// Every command of the command table with its arguments broken in each way
// one member can be: removed, null, of another type, huge (a 10 MB text,
// 10^300, the deepest nesting the program's edges let through) and beside
// unknown members; the upload commands with hostile bodies. Each answer is
// the program's own (a text when refused, never an unexpected failure), the
// next command is answered, and a refusal leaves the books unchanged.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "app/dispatch/testing_app.h"
#include "app/dispatch/testing_args.h"
#include "import/cell.h"

namespace {

constexpr std::size_t kHugeText = 10 * 1024 * 1024;

// Every row of every table of the books, folded into one number.
std::uint64_t books_checksum(Conn& c) {
  std::uint64_t h = 1469598103934665603ULL;
  auto fold = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  };
  std::vector<std::string> tables;
  {
    auto st = c.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY 1");
    EXPECT_TRUE(st);
    while (st && *st->step()) tables.push_back(*st->text(0));
  }
  for (const std::string& t : tables) {
    fold(t.data(), t.size());
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM \"" + t + "\"";
    EXPECT_EQ(sqlite3_prepare_v2(c.raw(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const int type = sqlite3_column_type(st, i);
        fold(&type, sizeof type);
        const void* p = sqlite3_column_blob(st, i);
        fold(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
      }
    }
    sqlite3_finalize(st);
  }
  return h;
}

// The deepest value the program's edges let through, below `depth` levels
// already taken by the request around it.
Json nested(int levels) {
  Json v = Json::array();
  Json* at = &v;
  for (int i = 1; i < levels; ++i) {
    at->push_back(Json::array());
    at = &at->back();
  }
  return v;
}

struct Broken {
  std::string what;
  Json args;
};

// Values of other types than `v`.
std::vector<Json> other_types(const Json& v) {
  std::vector<Json> out;
  if (!v.is_string()) out.push_back("5");
  if (!v.is_number()) out.push_back(5);
  if (!v.is_boolean()) out.push_back(true);
  if (!v.is_array()) out.push_back(Json::array({1}));
  if (!v.is_object()) out.push_back(Json::object({{"a", 1}}));
  if (v.is_number_integer()) out.push_back(1.5);
  return out;
}

enum class Forms { Small, HugeTexts };

// One member broken in every way, for every member at every level; the 10 MB
// texts apart, since they take the most time.
void break_members(const Json& base, const Json::json_pointer& at, int depth, Forms forms, std::vector<Broken>& out) {
  const Json& v = base[at];
  auto with = [&](const std::string& what, const Json& value) {
    Json a = base;
    a[at] = value;
    out.push_back({at.to_string() + " " + what, std::move(a)});
  };
  if (!at.empty() && forms == Forms::HugeTexts) {
    // Where a text is read, one far longer than any the interface sends.
    if (v.is_string()) with("a 10 MB text", std::string(kHugeText, 'x'));
  } else if (!at.empty()) {
    Json removed = base;
    Json& parent = removed[at.parent_pointer()];
    if (parent.is_object())
      parent.erase(at.back());
    else
      parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
    out.push_back({at.to_string() + " removed", std::move(removed)});
    with("null", nullptr);
    for (const Json& other : other_types(v)) with("as " + std::string(other.type_name()), other);
    with("10^300", 1e300);
    with("2^64 - 1", std::numeric_limits<std::uint64_t>::max());
    with("-2^63", std::numeric_limits<std::int64_t>::min());
    with("nested to the limit", nested(kJsonMaxDepth - depth));
  }
  if (v.is_object()) {
    if (forms == Forms::Small) {
      Json a = base;
      a[at]["zz_unknown"] = Json::array({"x", 1});
      out.push_back({at.to_string() + " with an unknown member", std::move(a)});
    }
    for (const auto& [key, item] : v.items()) break_members(base, at / key, depth + 1, forms, out);
  } else if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i) break_members(base, at / i, depth + 1, forms, out);
  }
}

std::vector<Broken> broken_forms(const Json& base, Forms forms) {
  std::vector<Broken> out;
  if (forms == Forms::Small) {
    for (const Json& whole : {Json(nullptr), Json::array(), Json("x"), Json(5), Json(1e300), nested(kJsonMaxDepth)})
      out.push_back({std::string("the arguments as ") + whole.type_name(), whole});
  }
  break_members(base, Json::json_pointer(), 1, forms, out);
  return out;
}

// Copies the books to a file, and back over the live connection.
struct Snapshot {
  std::string path;
  explicit Snapshot(TestApp& t) : path(t.dir.file("snapshot.db")) {
    EXPECT_TRUE(sql_run(t.conn(), "VACUUM INTO ?1", path));
  }
  void restore(TestApp& t) const {
    auto src = Conn::open(path, /*create=*/false, /*read_only=*/true);
    ASSERT_TRUE(src);
    sqlite3_backup* b = sqlite3_backup_init(t.conn().raw(), "main", src->raw(), "main");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(sqlite3_backup_step(b, -1), SQLITE_DONE);
    EXPECT_EQ(sqlite3_backup_finish(b), SQLITE_OK);
  }
};

struct Tally {
  std::size_t cases = 0, refused = 0, accepted = 0;
};

void expect_sound(TestApp& t, const Snapshot& snap, std::uint64_t before, const std::string& label, const Reply& r,
                  Tally& tally) {
  ++tally.cases;
  ASSERT_NE(r.kind, Reply::Kind::NotHandled) << label;
  if (r.failed()) {
    ++tally.refused;
    // The text as the reply carries it, a JSON string: a refusal that
    // echoes 10 MB is not read back whole.
    const std::string_view text = r.json;
    const std::string head(text.substr(0, 300));
    EXPECT_TRUE(text.starts_with('"') && text.ends_with('"') && text.size() > 2) << label << ": " << head;
    // A failure of the program instead of an answer.
    EXPECT_FALSE(text.starts_with("\"خطأ غير متوقع")) << label << ": " << head;
    EXPECT_EQ(books_checksum(t.conn()), before) << label << " was refused but changed the books: " << head;
  } else {
    ++tally.accepted;
  }
  EXPECT_FALSE(t.conn().in_transaction()) << label;
  // The program answers the next command.
  EXPECT_EQ(t.call("session").json, R"({"users_exist":false,"user":null})") << "after " << label;
  // What an accepted input wrote is taken back, so that every case starts
  // from the same books.
  if (r.ok() && books_checksum(t.conn()) != before) snap.restore(t);
}

Tally every_command(Forms forms) {
  TestApp t;
  desktop_isolate(t.dir);
  const Snapshot snap(t);
  const std::uint64_t before = books_checksum(t.conn());
  Tally tally;
  for (const CommandDef& d : command_table()) {
    const std::string cmd(d.name);
    for (const Broken& b : broken_forms(command_args(cmd), forms)) {
      // The list commands read their sheet from the session first.
      t.app->imp.value.source = Grid{{text_cell("الاسم"), text_cell("التليفون")}, {text_cell("عميل"), text_cell("1")}};
      Reply r = t.call(cmd, b.args);
      expect_sound(t, snap, before, cmd + ": " + b.what, r, tally);
      if (::testing::Test::HasFatalFailure()) return tally;
    }
  }
  return tally;
}

TEST(BadInput, EveryCommandAnswersEveryBrokenArgument) {
  const Tally tally = every_command(Forms::Small);
  EXPECT_GT(tally.refused, tally.accepted);
  std::cout << "[ bad input ] " << tally.cases << " cases over " << command_table().size() << " commands: "
            << tally.refused << " refused, " << tally.accepted << " taken as valid\n";
}

TEST(BadInput, EveryCommandAnswersATenMegabyteTextInEachTextMember) {
  const Tally tally = every_command(Forms::HugeTexts);
  EXPECT_GT(tally.cases, 40u);
  std::cout << "[ bad input ] " << tally.cases << " texts of 10 MB: " << tally.refused << " refused, "
            << tally.accepted << " taken as valid\n";
}

// The two uploads take a raw body and its file name: hostile ones are
// answered like any other input.
TEST(BadInput, UploadsAnswerHostileBodies) {
  TestApp t;
  desktop_isolate(t.dir);
  const Snapshot snap(t);
  const std::uint64_t before = books_checksum(t.conn());
  std::string random(64 * 1024, '\0');
  std::uint32_t x = 2463534242u;
  for (char& ch : random) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    ch = static_cast<char>(x);
  }
  const std::pair<const char*, std::string> bodies[] = {
      {"an empty body", ""},
      {"a zip header alone", std::string("PK\x03\x04", 4)},
      {"an OLE header alone", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
      {"a zip end record alone", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
      {"random bytes", random},
      {"10 MB of zeros", std::string(kHugeText, '\0')},
      {"text that is not a sheet", "name,phone\n\"unclosed,1\n"},
  };
  const std::string names[] = {"", "customers.xlsx", "../../../etc/passwd", std::string(4096, 'n') + ".xlsx",
                               std::string("a\0b.xlsx", 8)};
  Tally tally;
  for (const char* cmd : {"import_open", "import_access_open"}) {
    for (const auto& [what, body] : bodies) {
      for (const std::string& name : names) {
        Request req;
        req.cmd = cmd;
        req.body = body;
        req.file_name = name;
        Reply r = dispatch(*t.app, req);
        expect_sound(t, snap, before, std::string(cmd) + ": " + what + " named " + name.substr(0, 40), r, tally);
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
