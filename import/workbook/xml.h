#pragma once
// A streaming XML reader over expat for the workbook parts: elements and
// attributes by their local names (so any namespace prefix, the strict
// OOXML namespaces too, reads the same), text in pieces, and no document
// type declarations at all (a workbook part never has one, and entity
// expansion is how an XML bomb works).
#include <cstdint>
#include <string>
#include <string_view>

class XmlAttrs {
 public:
  explicit XmlAttrs(const char** raw) : raw_(raw) {}
  // The value of the attribute with this local name (in any namespace, or
  // in the one given by its URI), or empty.
  std::string_view get(std::string_view local) const;
  std::string_view get(std::string_view ns, std::string_view local) const;
  bool has(std::string_view local) const;

 private:
  const char** raw_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void start(std::string_view local, const XmlAttrs& attrs) = 0;
  virtual void end(std::string_view local) = 0;
  virtual void text(std::string_view data) = 0;
};

class XmlParser {
 public:
  explicit XmlParser(XmlHandler& handler);
  ~XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  // Feeds the next piece of the document; `last` on the final one. False once
  // the document is malformed or has been stopped.
  bool feed(std::string_view piece, bool last);
  // Called from a handler: no further callbacks, and feed answers false.
  void stop();
  bool stopped() const { return stopped_; }
  // What went wrong, for ReadError details.
  std::string error() const;

 private:
  void* parser_;
  bool stopped_ = false;
  bool doctype_ = false;
};

// The local part of a name as the parser reports it (namespace URI, then
// the local name).
std::string_view local_name(std::string_view qualified);

// Parses a whole document held in memory; false with the error as above.
bool parse_xml(std::string_view document, XmlHandler& handler, std::string* error = nullptr);

// OOXML strings escape characters XML cannot hold as _xHHHH_ (and a literal
// "_x" as _x005F_x); undoes that in place.
void unescape_ooxml(std::string& s);
