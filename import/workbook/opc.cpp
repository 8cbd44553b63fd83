/*
 * Finds the relationships file that belongs to a part, parses it and turns internal targets into
 * plain part names. read_relationships gives RelsHandler the source name before parsing, because
 * targets are resolved against it as the elements arrive.
 */
#include "import/workbook/opc.h"

#include "import/workbook/xml.h"

namespace {

std::string folder_of(std::string_view part) {
  std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

struct RelsHandler : XmlHandler {
  std::vector<Relationship> out;
  std::string source;
  void start(std::string_view local, const XmlAttrs& a) override {
    if (local != "Relationship") return;
    Relationship r;
    r.id = a.get("Id");
    r.type = a.get("Type");
    // An external target is no part of the package, so it stays empty instead of being resolved as
    // a path.
    if (a.get("TargetMode") != "External") r.target = resolve_target(source, a.get("Target"));
    out.push_back(std::move(r));
  }
  void end(std::string_view) override {}
  void text(std::string_view) override {}
};

}  // namespace

// Keeps the segments as a stack: "../a/./b.xml" named by "xl/workbook.xml" becomes
// "xl/../a/./b.xml", where ".." removes "xl", and the result is "a/b.xml". A ".." with nothing
// left to remove is ignored, so the name cannot climb above the root.
std::string resolve_target(std::string_view source, std::string_view target) {
  std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                             : folder_of(source) + std::string(target);
  // These are views into path, which must stay unchanged until out is built.
  std::vector<std::string_view> segments;
  std::string_view rest = path;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view seg = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(seg);
  }
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  return out;
}

bool relationship_is(const Relationship& r, std::string_view kind) {
  std::string_view t = r.type;
  std::size_t slash = t.rfind('/');
  // Compares the whole last segment, so a longer name that merely ends in kind does not match.
  return (slash == std::string_view::npos ? t : t.substr(slash + 1)) == kind;
}

BookResult<std::vector<Relationship>> read_relationships(const ZipArchive& zip,
                                                          std::string_view part) {
  std::size_t slash = part.rfind('/');
  std::string rels = slash == std::string_view::npos
                         ? "_rels/" + std::string(part) + ".rels"
                         : std::string(part.substr(0, slash + 1)) + "_rels/" +
                               std::string(part.substr(slash + 1)) + ".rels";
  if (!zip.has(rels)) return std::vector<Relationship>{};
  auto data = zip.read(rels);
  if (!data) return std::unexpected(data.error());
  RelsHandler h;
  h.source = part;
  std::string why;
  // On malformed XML the relationships gathered so far are dropped, not returned in part.
  if (!parse_xml(*data, h, &why)) return damaged("relationships " + rels + ": " + why);
  return std::move(h.out);
}
