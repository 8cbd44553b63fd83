/*
 * Holds the table of allowed includes and checks a source tree against it. The scan collects the
 * top folders named by the rules, gathers their sources in sorted order, picks the most specific
 * rule for each file and tests its quoted includes line by line. The table and the scan are
 * separate, so a caller can pass other rules or another root.
 */
#include "tests/include_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

// Each folder lies above the folders it may include; nothing may include ui/,
// whose page reaches the program through its commands only.
const std::vector<IncludeRule> kRules = {
    {"ledger", {}},
    {"ledger/core", {"ledger/core/"}},
    {"ledger/master", {"ledger/core/", "ledger/master/"}},
    {"ledger/posting", {"ledger/core/", "ledger/master/", "ledger/posting/"}},
    // Voiding undoes every kind of document, so its test posts those of
    // payroll and of the fixed assets too.
    {"ledger/posting/voiding_test.cpp",
     {"ledger/core/", "ledger/master/", "ledger/posting/", "ledger/payroll/", "ledger/assets/"}},
    {"ledger/payroll", {"ledger/core/", "ledger/master/", "ledger/posting/", "ledger/payroll/"}},
    {"ledger/assets", {"ledger/core/", "ledger/master/", "ledger/posting/", "ledger/assets/"}},
    {"ledger/reports",
     {"ledger/core/", "ledger/master/", "ledger/posting/", "ledger/payroll/", "ledger/assets/", "ledger/reports/"}},
    {"platform", {"platform/"}},
    {"import", {"ledger/", "import/"}},
    {"app", {"ledger/", "import/", "platform/", "app/"}},
    {"app/dispatch", {"ledger/", "import/", "app/dispatch/"}},
    {"app/json", {"ledger/", "import/", "app/dispatch/", "app/json/"}},
    {"app/export", {"ledger/", "import/", "platform/", "app/dispatch/", "app/export/"}},
    {"app/startup", {"ledger/", "import/", "platform/", "app/dispatch/", "app/startup/"}},
    {"app/ipc", {"ledger/", "import/", "app/dispatch/", "app/startup/", "app/ipc/"}},
    {"app/commands", {"ledger/", "import/", "platform/", "app/"}},
    {"host", {"ledger/", "import/", "platform/", "app/", "host/"}},
    {"bench", {"ledger/", "import/", "platform/", "app/", "bench/"}},
    {"tests", {"ledger/core/", "tests/"}},
};

// The slash test stops a folder from claiming a neighbour with the same beginning: "app" holds
// "app/json/a.cpp" but not "apple/a.cpp". The size test must come first, as it guards the index.
bool holds(std::string_view folder, std::string_view path) {
  return path == folder || (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// The longest match wins whatever the table order, so "ledger/posting/voiding_test.cpp" beats
// "ledger/posting". The result points into the caller's rules, and is null when none holds the
// path.
const IncludeRule* rule_of(std::span<const IncludeRule> rules, std::string_view path) {
  const IncludeRule* best = nullptr;
  for (const IncludeRule& r : rules) {
    if (holds(r.folder, path) && (!best || r.folder.size() > best->folder.size())) best = &r;
  }
  return best;
}

// A plain prefix test, so the table's entries need their closing slash. An empty list allows
// nothing, which is how the bare "ledger" rule refuses quoted includes in a subfolder that has no
// rule yet.
bool allowed(const IncludeRule& rule, std::string_view header) {
  return std::ranges::any_of(rule.may_include, [&](std::string_view p) { return header.starts_with(p); });
}

}  // namespace

std::span<const IncludeRule> include_rules() { return kRules; }

IncludeScan include_scan(const std::filesystem::path& root, std::span<const IncludeRule> rules) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  IncludeScan scan;
  // Only the folders the rules name are walked: not ui/node_modules, nor the
  // build folders.
  std::vector<std::string> tops;
  for (const IncludeRule& r : rules) {
    // Without a slash, find gives npos and substr keeps the whole name. Dropping repeats matters:
    // "ledger/core" and "ledger/master" share a top, and walking it twice would count its files
    // twice.
    std::string top(r.folder.substr(0, r.folder.find('/')));
    if (std::ranges::find(tops, top) == tops.end()) tops.push_back(top);
  }
  std::vector<std::filesystem::path> files;
  for (const std::string& top : tops) {
    std::error_code ec;
    // With an error code, a top folder that does not exist is skipped instead of throwing, so a
    // tree holding only some of the folders can be scanned.
    for (auto it = std::filesystem::recursive_directory_iterator(root / top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const auto ext = it->path().extension();
      if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting keeps the order of breaches stable between runs.
  std::ranges::sort(files);
  for (const auto& path : files) {
    const std::string rel = path.lexically_relative(root).generic_string();
    const IncludeRule* rule = rule_of(rules, rel);
    if (!rule) continue;
    ++scan.files;
    std::ifstream in(path);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      std::smatch m;
      if (std::regex_search(text, m, kInclude) && !allowed(*rule, m[1].str())) {
        scan.breaches.push_back({rel, line, m[1].str()});
      }
    }
  }
  return scan;
}
