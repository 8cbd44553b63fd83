/*
 * Recognises a workbook by its first bytes, opens it with the parser of its format and later reads
 * single sheets from it. open_workbook sends compound files to open_compound and zip files to
 * open_package; both fill a BookData and publish it through Workbook::data once nothing more can
 * fail. read_sheet turns a name into an index and hands that to the same format's parser, so
 * sheet_names must keep the order of the parser's own list.
 */
#include "import/workbook/workbook.h"

#include <optional>

#include "import/workbook/biff.h"
#include "import/workbook/cfb.h"
#include "import/workbook/limits.h"
#include "import/workbook/ods.h"
#include "import/workbook/opc.h"
#include "import/workbook/xlsb.h"
#include "import/workbook/xlsx.h"
#include "import/workbook/zip.h"

// The archive reads from bytes, so bytes must neither move nor change while zip is in use. Only
// the member of the opened format is filled.
struct BookData {
  std::string bytes;
  std::optional<ZipArchive> zip;  // over bytes: xlsx, xlsb, ods
  XlsxBook xlsx;
  XlsbBook xlsb;
  XlsBook xls;
};

namespace {

BookResult<Workbook> open_compound(std::shared_ptr<BookData> data) {
  auto cf = cfb_open(data->bytes);
  if (!cf) return std::unexpected(cf.error());
  // A password-protected OOXML workbook is a compound file of its own kind.
  if (cfb_find(*cf, "EncryptionInfo") >= 0 || cfb_find(*cf, "EncryptedPackage") >= 0)
    return read_fail(ReadError::Kind::Encrypted, "encrypted package");
  int stream = cfb_find(*cf, "Workbook");
  // The second name is tried only when the first is absent; the tests store their BIFF5 workbook
  // under it.
  if (stream < 0) stream = cfb_find(*cf, "Book");
  if (stream < 0) return read_fail(ReadError::Kind::NotWorkbook, "compound file without a workbook");
  auto bytes = cfb_read(*cf, stream);
  if (!bytes) return std::unexpected(bytes.error());
  auto book = xls_open(std::move(*bytes));
  if (!book) return std::unexpected(book.error());
  data->xls = std::move(*book);
  // Cleared only here because cf was opened over these bytes and cfb_read still needed them.
  data->bytes.clear();  // the workbook stream is all a sheet needs
  data->bytes.shrink_to_fit();
  Workbook w;
  w.format = BookFormat::Xls;
  for (const SheetRef& s : data->xls.sheets) w.sheet_names.push_back(s.name);
  w.data = std::move(data);
  return w;
}

BookResult<Workbook> open_package(std::shared_ptr<BookData> data) {
  auto zip = ZipArchive::open(data->bytes);
  if (!zip) return std::unexpected(zip.error());
  data->zip = std::move(*zip);
  // Refers into the shared BookData, so it stays valid when the pointer to it is moved.
  const ZipArchive& z = *data->zip;
  Workbook w;

  auto rels = read_relationships(z, "");
  if (!rels) return std::unexpected(rels.error());
  std::string office;
  // The last matching relationship wins.
  for (const Relationship& r : *rels)
    if (relationship_is(r, "officeDocument")) office = r.target;
  // A package whose relationships name no workbook is still opened when a part has one of the
  // usual names.
  if (office.empty() && z.has("xl/workbook.xml")) office = "xl/workbook.xml";
  if (office.empty() && z.has("xl/workbook.bin")) office = "xl/workbook.bin";

  if (office.empty()) {
    if (!z.has("content.xml")) return read_fail(ReadError::Kind::NotWorkbook, "zip without a workbook");
    // The mimetype part is optional: without it, content.xml alone leads to ods_open.
    if (z.has("mimetype")) {
      auto mime = z.read("mimetype");
      if (!mime) return std::unexpected(mime.error());
      if (mime->find("spreadsheet") == std::string::npos)
        return read_fail(ReadError::Kind::NotWorkbook, "an OpenDocument file other than a spreadsheet");
    }
    auto names = ods_open(z);
    if (!names) return std::unexpected(names.error());
    w.format = BookFormat::Ods;
    w.sheet_names = std::move(*names);
  } else if (office.ends_with(".bin")) {
    auto book = xlsb_open(z, office);
    if (!book) return std::unexpected(book.error());
    data->xlsb = std::move(*book);
    w.format = BookFormat::Xlsb;
    for (const SheetRef& s : data->xlsb.sheets) w.sheet_names.push_back(s.name);
  } else {
    auto book = xlsx_open(z, office);
    if (!book) return std::unexpected(book.error());
    data->xlsx = std::move(*book);
    w.format = BookFormat::Xlsx;
    for (const SheetRef& s : data->xlsx.sheets) w.sheet_names.push_back(s.name);
  }
  w.data = std::move(data);
  return w;
}

}  // namespace

BookResult<Workbook> open_workbook(std::string bytes) {
  if (bytes.size() > kMaxUploadBytes) return read_fail(ReadError::Kind::TooLarge, "upload above the limit");
  auto data = std::make_shared<BookData>();
  data->bytes = std::move(bytes);
  // Taken after the move, so that it views the bytes where they will stay.
  std::string_view b = data->bytes;
  if (is_compound_file(b)) return open_compound(std::move(data));
  // The second signature is the end record, with which a zip without entries begins.
  if (b.starts_with("PK\x03\x04") || b.starts_with("PK\x05\x06")) return open_package(std::move(data));
  return read_fail(ReadError::Kind::NotWorkbook, "no workbook format");
}

BookResult<Sheet> read_sheet(const Workbook& book, std::string_view name) {
  std::size_t index = 0;
  while (index < book.sheet_names.size() && book.sheet_names[index] != name) ++index;
  // A Workbook that was never opened has no data and ends here too.
  if (index == book.sheet_names.size() || !book.data)
    return read_fail(ReadError::Kind::NoSheet, "no sheet named " + std::string(name));
  const BookData& d = *book.data;
  switch (book.format) {
    // The three zip formats can dereference zip because open_package sets it before it chooses
    // among them.
    case BookFormat::Xlsx: return xlsx_sheet(*d.zip, d.xlsx, index);
    case BookFormat::Xlsb: return xlsb_sheet(*d.zip, d.xlsb, index);
    case BookFormat::Ods: return ods_sheet(*d.zip, index);
    case BookFormat::Xls: return xls_sheet(d.xls, index);
  }
  return read_fail(ReadError::Kind::NoSheet, "unknown format");
}
