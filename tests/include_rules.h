#pragma once
// The arrows between the program's folders, and the reading of the source
// tree that finds an include against them. The libraries' link lines already
// refuse a call across a wrong arrow; these rules also refuse an include that
// needs no call (a header of types alone), and keep the arrows between the
// folders of app/, which make one library.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct IncludeRule {
  // A folder or a file, from the source root. A file follows the rule of the
  // longest folder (or its own name) that holds it.
  std::string_view folder;
  // What its files may include: paths from the source root that begin so.
  std::vector<std::string_view> may_include;
};

// One include against the rules, at its file and line (from 1).
struct IncludeBreach {
  std::string file;
  int line = 0;
  std::string header;
  bool operator==(const IncludeBreach&) const = default;
};

struct IncludeScan {
  int files = 0;  // the .h and .cpp files read
  std::vector<IncludeBreach> breaches;
};

// The program's rules.
std::span<const IncludeRule> include_rules();

// Reads every .h and .cpp under `root` that lies in a folder of `rules`, and
// each `#include "..."` in it that the file's rule does not allow. The
// includes in angle brackets (the system's and the packages') are not read.
IncludeScan include_scan(const std::filesystem::path& root, std::span<const IncludeRule> rules);
