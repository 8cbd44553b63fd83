/*
 * Drives Expat and passes its events to a handler, with element names cut to their local part. The
 * C callbacks find their way back to the C++ objects through a context kept on the heap beside the
 * Expat handle. A document arrives whole or in pieces; after a stop, feed keeps returning false
 * and error() gives the reason. A separate routine decodes the _xHHHH_ escapes found in Office
 * texts.
 */
#include "import/workbook/xml.h"

#include <expat.h>

#include <limits>

#include "import/workbook/text.h"

namespace {
// Between a name's namespace URI and its local part; no XML text can hold it.
constexpr char kSeparator = '\x01';
}  // namespace

std::string_view local_name(std::string_view qualified) {
  std::size_t sep = qualified.rfind(kSeparator);
  return sep == std::string_view::npos ? qualified : qualified.substr(sep + 1);
}

// Expat's array holds names and values in turn and ends with a null. The first attribute with this
// local name wins, whatever its namespace; an absent one reads as empty, just like an empty value.
std::string_view XmlAttrs::get(std::string_view local) const {
  for (const char** a = raw_; a && a[0]; a += 2)
    if (local_name(a[0]) == local) return a[1];
  return {};
}

// An attribute without a prefix has no namespace and so no separator, and is not found here.
std::string_view XmlAttrs::get(std::string_view ns, std::string_view local) const {
  for (const char** a = raw_; a && a[0]; a += 2) {
    std::string_view name = a[0];
    std::size_t sep = name.rfind(kSeparator);
    if (sep != std::string_view::npos && name.substr(0, sep) == ns && name.substr(sep + 1) == local)
      return a[1];
  }
  return {};
}

bool XmlAttrs::has(std::string_view local) const {
  for (const char** a = raw_; a && a[0]; a += 2)
    if (local_name(a[0]) == local) return true;
  return false;
}

namespace {

struct Context {
  XmlHandler* handler;
  XmlParser* self;
};

void on_start(void* data, const XML_Char* name, const XML_Char** atts) {
  auto* c = static_cast<Context*>(data);
  c->handler->start(local_name(name), XmlAttrs(atts));
}

void on_end(void* data, const XML_Char* name) {
  auto* c = static_cast<Context*>(data);
  c->handler->end(local_name(name));
}

void on_text(void* data, const XML_Char* s, int len) {
  auto* c = static_cast<Context*>(data);
  c->handler->text(std::string_view(s, static_cast<std::size_t>(len)));
}

}  // namespace

struct XmlParserState {
  XML_Parser parser;
  Context context;
};

// Expat keeps the address of the context, and the context that of this object, so the parser must
// stay where it was built.
XmlParser::XmlParser(XmlHandler& handler) {
  auto* st = new XmlParserState{XML_ParserCreateNS(nullptr, kSeparator), {&handler, this}};
  parser_ = st;
  if (!st->parser) return;
  XML_SetUserData(st->parser, &st->context);
  XML_SetElementHandler(st->parser, on_start, on_end);
  XML_SetCharacterDataHandler(st->parser, on_text);
  // A document type declaration ends the parse before its entities are declared; doctype_ lets
  // error() tell this stop from a handler's own.
  XML_SetStartDoctypeDeclHandler(
      st->parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* c = static_cast<Context*>(data);
        c->self->doctype_ = true;
        c->self->stop();
      });
  XML_SetParamEntityParsing(st->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlParser::~XmlParser() {
  auto* st = static_cast<XmlParserState*>(parser_);
  if (st->parser) XML_ParserFree(st->parser);
  delete st;
}

void XmlParser::stop() {
  auto* st = static_cast<XmlParserState*>(parser_);
  if (stopped_) return;
  stopped_ = true;
  XML_StopParser(st->parser, XML_FALSE);
}

bool XmlParser::feed(std::string_view piece, bool last) {
  auto* st = static_cast<XmlParserState*>(parser_);
  if (!st->parser || stopped_) return false;
  // Expat takes an int length; the pieces are the reader's own chunks.
  while (piece.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
    // Only the final remainder passes last on; a head marked so would end the document early.
    std::string_view head = piece.substr(0, std::numeric_limits<int>::max() / 2);
    if (!feed(head, false)) return false;
    piece.remove_prefix(head.size());
  }
  if (XML_Parse(st->parser, piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE) ==
      XML_STATUS_ERROR)
    return false;
  return !stopped_;
}

std::string XmlParser::error() const {
  auto* st = static_cast<XmlParserState*>(parser_);
  if (!st->parser) return "out of memory";
  // Tested before stopped_, which a document type declaration sets as well.
  if (doctype_) return "document type declaration";
  if (stopped_) return "stopped";
  const char* why = XML_ErrorString(XML_GetErrorCode(st->parser));
  return why ? why : "malformed";
}

bool parse_xml(std::string_view document, XmlHandler& handler, std::string* error) {
  XmlParser p(handler);
  if (p.feed(document, true)) return true;
  if (error) *error = p.error();
  return false;
}

void unescape_ooxml(std::string& s) {
  if (s.find("_x") == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < s.size();) {
    // An escape takes seven characters: "_x0041_" becomes "A" and i moves on by 7. Decoded text is
    // not scanned again, so "_x005F_x0041_" gives "_x0041_".
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      int v = 0;
      bool ok = true;
      for (int k = 2; k < 6; ++k) {
        int h = hex(s[i + k]);
        if (h < 0) { ok = false; break; }
        v = v * 16 + h;
      }
      if (ok) {
        append_utf8_cp(out, static_cast<char32_t>(v));
        i += 7;
        continue;
      }
    }
    out += s[i++];
  }
  s = std::move(out);
}
