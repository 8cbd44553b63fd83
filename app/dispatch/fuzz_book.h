#pragma once
// What the fuzz targets of the commands do with one input, shared with the
// test that replays the committed inputs (fuzz_seeds/) in the ordinary
// builds. A small book is made once in memory, with a document of most kinds,
// and every input runs on a fresh copy of it, so that no input's effect
// reaches the next and a failing input fails again on its own.
//
//   dispatch   "NAME\nARGS": a command of the table and its arguments as JSON
//              text, as any request's arguments would arrive
//   ipc_lines  one request line of varlo-ipc
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/dispatch/app.h"
#include "app/dispatch/dispatch.h"
#include "ledger/core/json.h"
#include "ledger/core/schema.h"

namespace fuzz_book {

// Commands that would leave a file or hand something to the desktop at every
// input (a workbook, a backup, a link, a folder, the Access reader's helper
// program). Their arguments are read like any other's in the bad-input test.
inline bool passed_over(std::string_view cmd) {
  return cmd == "export_xlsx" || cmd == "backup_now" || cmd == "open_whatsapp" || cmd == "backups_folder" ||
         cmd == "import_access_open";
}

inline Reply call(App& app, const std::string& cmd, Json args) {
  Request r;
  r.cmd = cmd;
  r.args = std::move(args);
  return dispatch(app, r);
}

class Book {
 public:
  Book() {
    App app;
    auto made = db_init(":memory:");
    if (!made) return;
    app.state.db.conn = std::move(*made);
    auto id = [&](const std::string& cmd, Json args) {
      Reply r = call(app, cmd, std::move(args));
      Json j = r.ok() ? Json::parse(r.json, nullptr, false) : Json();
      if (j.is_object() && j.contains("id")) return j["id"].get<std::int64_t>();
      return j.is_number_integer() ? j.get<std::int64_t>() : std::int64_t{0};
    };
    const std::int64_t customer =
        id("party_save", {{"kind", "customer"}, {"id", nullptr}, {"party", {{"name", "عميل"}}}});
    const std::int64_t supplier =
        id("party_save", {{"kind", "supplier"}, {"id", nullptr}, {"party", {{"name", "مورد"}}}});
    const std::int64_t item = id("item_save", {{"id", nullptr}, {"item", {{"name", "صنف"}, {"unit", "قطعة"}}}});
    auto line = [&](std::int64_t qty, std::int64_t price) {
      return Json::array({{{"item_id", item}, {"qty_milli", qty}, {"price", price}}});
    };
    auto trade = [&](const char* kind, std::int64_t party, std::int64_t qty, std::int64_t price) {
      return id("trade_post", {{"doc", {{"kind", kind}, {"date", "2025-01-10"}, {"party_id", party},
                                        {"payment", "credit"}, {"lines", line(qty, price)}}}});
    };
    trade("purchase", supplier, 10000, 1000);
    const std::int64_t sale = trade("sale", customer, 2000, 2500);
    const std::int64_t receipt =
        id("voucher_post", {{"voucher", {{"vtype", "customer_receipt"}, {"date", "2025-01-15"},
                                         {"party_id", customer}, {"amount", 1000}}}});
    call(app, "allocate", {{"paymentId", receipt}, {"invoiceId", sale}, {"amount", 500}});
    const std::int64_t employee =
        id("employee_save", {{"id", nullptr}, {"employee", {{"name", "موظف"}, {"basic", 500000}}}});
    call(app, "payroll_post", {{"month", "2025-01"}, {"lines", {{{"employee_id", employee}}}}});
    call(app, "asset_save", {{"id", nullptr},
                             {"asset", {{"name", "معدة"}, {"acquired", "2025-01-01"}, {"cost", 120000}, {"life_months", 12}}}});
    call(app, "depreciation_post", {{"through", "2025-01"}});

    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(app.state.db.conn.raw(), "main", &size, 0);
    if (bytes) image_.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
  }

  // An application on a fresh copy of the book; nobody signed in, no user.
  std::unique_ptr<App> fresh() const {
    auto app = std::make_unique<App>();
    app->state.db.conn = open_copy(image_);
    app->dir.path = "/nonexistent/varlo-fuzz/backups";
    app->clock.sleep = [](std::chrono::milliseconds) {};
    return app;
  }

  bool ready() const { return !image_.empty(); }

 private:
  static Conn open_copy(const std::string& image) {
    auto c = Conn::open(":memory:");
    if (!c || image.empty()) return Conn();
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!buf) return Conn();
    std::memcpy(buf, image.data(), image.size());
    const auto n = static_cast<sqlite3_int64>(image.size());
    if (sqlite3_deserialize(c->raw(), "main", buf, n, n,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
      return Conn();
    if (!c->exec("PRAGMA foreign_keys = ON")) return Conn();
    return std::move(*c);
  }

  std::string image_;
};

inline const Book& book() {
  static const Book b;
  return b;
}

// The program still answers its next command.
inline bool answers_on(App& app) { return call(app, "session", Json::object()).ok(); }

// False when the program no longer answers after the input.
inline bool dispatch(std::string_view data) {
  const auto nl = data.find('\n');
  if (nl == std::string_view::npos) return true;
  const std::string cmd(data.substr(0, nl));
  const std::string_view text = data.substr(nl + 1);
  if (!command_find(cmd) || passed_over(cmd) || !json_depth_within(text)) return true;
  Json args = Json::parse(text.begin(), text.end(), nullptr, false);
  if (args.is_discarded()) return true;
  auto app = book().fresh();
  (void)call(*app, cmd, std::move(args));
  return answers_on(*app);
}

}  // namespace fuzz_book
