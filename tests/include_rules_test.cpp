/*
 * Checks the include rules on the real source tree and then on tiny trees written to temporary
 * folders. Each small tree goes through the same scan and the same table as the real one, so the
 * cases test the program's own rules and not a copy of them.
 */
#include "tests/include_rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ledger/core/testing.h"

namespace {

std::string breaches_text(const IncludeScan& scan) {
  std::string s;
  for (const auto& b : scan.breaches) s += b.file + ":" + std::to_string(b.line) + " includes " + b.header + "\n";
  return s;
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before a scan reads it.
void write(const std::filesystem::path& root, const std::string& rel, const std::string& text) {
  std::filesystem::create_directories((root / rel).parent_path());
  std::ofstream(root / rel) << text;
}

}  // namespace

TEST(IncludeRules, TheSourceTreeKeepsThem) {
  const IncludeScan scan = include_scan(VARLO_SOURCE_DIR, include_rules());
  // A wrong root would find nothing to refuse.
  EXPECT_GT(scan.files, 300);
  EXPECT_TRUE(scan.breaches.empty()) << breaches_text(scan);
}

// Only the including file is written, never the header it names: the scan judges the text of the
// include and does not look the header up.
TEST(IncludeRules, AnIncludeAgainstTheArrowsIsFound) {
  struct Case {
    const char* file;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"ledger/reports/statement.cpp", "ledger/posting/trade.h", true},
      {"ledger/reports/statement.cpp", "ledger/payroll/payroll_alerts.h", true},
      {"ledger/reports/statement.cpp", "app/dispatch/reply.h", false},
      {"ledger/reports/statement.h", "host/window/window.h", false},
      {"ledger/reports/statement.cpp", "platform/platform.h", false},
      {"ledger/reports/statement.cpp", "import/reader.h", false},
      {"ledger/core/money.cpp", "ledger/master/accounts.h", false},
      {"ledger/master/accounts.cpp", "ledger/posting/journal.h", false},
      {"ledger/posting/trade.cpp", "ledger/reports/stock_report.h", false},
      {"ledger/posting/trade_test.cpp", "ledger/assets/fixed_assets.h", false},
      {"ledger/posting/voiding_test.cpp", "ledger/assets/fixed_assets.h", true},
      {"ledger/payroll/payroll_post.cpp", "ledger/assets/depreciation.h", false},
      {"ledger/assets/depreciation.cpp", "ledger/payroll/payroll_post.h", false},
      {"ledger/extra/thing.cpp", "ledger/core/money.h", false},  // a new folder needs its rule
      {"platform/platform.cpp", "app/dispatch/app.h", false},
      {"platform/platform.cpp", "host/webhost/ipc.h", false},
      {"platform/platform.cpp", "ui/src/main.h", false},
      {"platform/platform.cpp", "ledger/core/text.h", false},
      {"import/reader.cpp", "ledger/posting/trade.h", true},
      {"import/reader.cpp", "app/dispatch/app.h", false},
      {"app/commands/trade_commands.cpp", "host/window/window.h", false},
      {"app/commands/trade_commands.cpp", "import/reader.h", true},
      {"app/json/trade_json.cpp", "app/commands/trade_commands.h", false},
      {"app/dispatch/reply.cpp", "app/json/json_out.h", false},
      {"app/startup/setup.cpp", "platform/platform.h", true},
      {"host/window/window.cpp", "app/dispatch/dispatch.h", true},
      {"host/window/window.cpp", "ui/src/main.h", false},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps earlier files out, which the count of exactly one file
    // relies on.
    TempDir dir;
    write(dir.path, c.file, std::string("#include <vector>\n\n#include \"") + c.header + "\"\n");
    const IncludeScan scan = include_scan(dir.path, include_rules());
    EXPECT_EQ(scan.files, 1) << c.file;
    if (c.allowed) {
      EXPECT_TRUE(scan.breaches.empty()) << c.file << " -> " << c.header;
    } else {
      // Comparing the whole list checks file, line and header together, and also fails on an extra
      // breach.
      EXPECT_EQ(scan.breaches, (std::vector<IncludeBreach>{{c.file, 3, c.header}})) << c.file << " -> " << c.header;
    }
  }
}

// The two files are left out for different reasons: no rule names the top folder "ui", while
// notes.txt lies in a walked folder but has the wrong extension. Its include would break the
// "ledger/core" rule if it were read.
TEST(IncludeRules, FilesOutsideEveryRuleAreNotRead) {
  TempDir dir;
  write(dir.path, "ui/src/native.h", "#include \"host/window/window.h\"\n");
  write(dir.path, "ledger/core/notes.txt", "#include \"app/dispatch/app.h\"\n");
  const IncludeScan scan = include_scan(dir.path, include_rules());
  EXPECT_EQ(scan.files, 0);
  EXPECT_TRUE(scan.breaches.empty());
}
