#include "import/access/access_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "import/access/access_texts.h"
#include "import/access/row_values.h"
#include "ledger/core/testing.h"
#include "ledger/core/text.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFiles = VARLO_ACCESS_DIR;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

AccessReading reading(const char* helper = VARLO_ACCESS_READER) {
  AccessReading how;
  how.helper = helper;
  return how;
}

// The file as an upload is saved: a name of the program's own in a folder of
// its own.
struct Saved {
  TempDir dir;
  fs::path path;
  Saved(const std::string& bytes, const std::string& name = "import-access.accdb") : path(dir.path / name) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

std::string error_of(const Result<AccessData>& r) { return r ? "(read)" : error_text(r.error()); }

TEST(AccessRead, TheShopFilesReadWhole) {
  for (const char* name : {"shop.accdb", "shop.mdb"}) {
    SCOPED_TRACE(name);
    Saved f(slurp(kFiles / name), std::string("import-access.") + (std::string(name).ends_with("mdb") ? "mdb" : "accdb"));
    auto d = access_read(f.path, reading());
    ASSERT_TRUE(d) << error_text(d.error());
    EXPECT_EQ(d->shop_name, "محل النور للأدوات المنزلية");
    EXPECT_EQ(d->shop_phone, "01001234567");
    EXPECT_EQ(d->shop_address, "شارع التحرير، الدقي، الجيزة");
    EXPECT_TRUE(d->missing.empty());
    EXPECT_EQ(d->customers.size(), 12u);
    EXPECT_EQ(d->suppliers.size(), 5u);
    EXPECT_EQ(d->items.size(), 15u);
    EXPECT_EQ(d->sales.size(), 60u);
    EXPECT_EQ(d->sales_lines.size(), 162u);
    EXPECT_EQ(d->purchases.size(), 15u);
    EXPECT_EQ(d->purchase_lines.size(), 28u);
    EXPECT_EQ(d->payments.size(), 35u);
    EXPECT_EQ(d->allocations.size(), 18u);
    EXPECT_EQ(d->customers[0], (AccessParty{"أحمد محمود", "", "القاهرة", 1}));
    EXPECT_EQ(d->items[0], (AccessItem{"طقم حلل ستانلس", "بضاعة", "قطعة", 1, 21462, 28974, 58000, 10000, 58000, true}));
    EXPECT_FALSE(d->items[13].track_stock);
    EXPECT_EQ(d->sales[0], (AccessInvoice{10, "", "2024-01-07", 1, 30658, 0, 30658}));
    EXPECT_EQ(d->sales[20].date, std::nullopt);  // invoice 21 has no date
    EXPECT_EQ(d->sales[6].party, std::nullopt);
    // The long note arrives whole: far past one part of the driver's reads.
    const std::string& note = d->sales[2].notes;
    EXPECT_GT(char_count(note), 2047u);
    EXPECT_TRUE(utf8_valid(note));
    EXPECT_TRUE(note.starts_with("ملاحظة طويلة عن الفاتورة دي"));
    EXPECT_EQ(d->sales_lines.back().doc_id, 9999);
    EXPECT_EQ(d->sales_lines[8].qty_milli, 11500);
    EXPECT_EQ(d->purchase_lines[5].item, std::nullopt);
    EXPECT_EQ(d->purchase_lines[5].price, 7500);
    EXPECT_EQ(d->payments[0].pay_type, "IN");
    EXPECT_EQ(d->payments[0].date, "2024-01-10");
    EXPECT_EQ(d->payments[34].pay_type, "REFUND");
    EXPECT_EQ(d->allocations[17], (AccessAllocation{1, 1, 1, "2024-02-20", 18, 500}));
  }
}

// The Access 97 file with its four tables marked as the driver's own, in the
// rows of its catalog that describe them: a sound database that holds no
// table of its own.
std::string empty_database() {
  std::string bytes = slurp(kFiles / "jet3-arabic.mdb");
  // The Flags of the catalog rows of Table1 to Table4 (page 18).
  for (std::size_t at : {37781u, 37714u, 37647u, 37580u}) {
    EXPECT_EQ(bytes.substr(at, 4), std::string(4, '\0')) << at;
    bytes[at + 3] = '\x80';
  }
  return bytes;
}

TEST(AccessRead, OtherAccessFilesAreRefusedWithTheTablesTheyLack) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    const char* missing;
  };
  const Case cases[] = {
      {"nwind.mdb", slurp(kFiles / "nwind.mdb"), "import-access.mdb", "SalesInvoices، SalesInvoiceLines، Payments"},
      {"ASampleDatabase.accdb", slurp(kFiles / "ASampleDatabase.accdb"), "import-access.accdb",
       "Customers، SalesInvoices، SalesInvoiceLines، Payments"},
      {"jet3-arabic.mdb", slurp(kFiles / "jet3-arabic.mdb"), "import-access.mdb",
       "Customers، SalesInvoices، SalesInvoiceLines، Payments"},
      // Only the driver's own tables: a sound file, not a protected one.
      {"an empty database", empty_database(), "import-access.mdb",
       "Customers، SalesInvoices، SalesInvoiceLines، Payments"},
  };
  for (const Case& c : cases) {
    Saved f(c.bytes, c.name);
    EXPECT_EQ(error_of(access_read(f.path, reading())),
              std::string("الملف ده مش من برنامج المحل القديم (ناقص الجداول: ") + c.missing +
                  "). لو ده برنامج Access تاني، صدّر الجداول لـ Excel واستوردها كقوايم.")
        << c.what;
  }
}

// Access 97 keeps texts in the writer's code page; an Egyptian shop's is the
// Arabic one, whatever code page the program's own environment names.
TEST(AccessRead, AnAccess97FileReadsItsTextsInTheArabicCodePage) {
  Saved f(slurp(kFiles / "jet3-arabic.mdb"), "import-access.mdb");
  for (const char* inherited : {"", "CP1252"}) {
    SCOPED_TRACE(inherited);
    if (*inherited) setenv("MDB_JET3_CHARSET", inherited, 1);
    ReaderRun run = reader_run(VARLO_ACCESS_READER, {"import-access.mdb", std::string(kDefaultAccessDriver), "Table1"},
                               f.dir.path, ReaderLimits{});
    unsetenv("MDB_JET3_CHARSET");
    ASSERT_EQ(run.end, ReaderRun::End::Exited);
    auto answer = reader_answer_parse(run.out);
    ASSERT_TRUE(answer);
    const auto* t = std::get_if<ReaderTables>(&*answer);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->read.size(), 1u);
    const OdbcTable& table = t->read[0].second;
    std::vector<std::string> column_a;
    for (const OdbcRow& row : table.rows) column_a.push_back(row_text(table, row, "A"));
    EXPECT_EQ(column_a, (std::vector<std::string>{"a", "مكتبة ع"}));
  }
}

// A file cut short at a page boundary (an upload or a copy that stopped) is
// refused as damaged, or, where the pages cut held nothing that is read,
// read exactly as the whole file.
TEST(AccessRead, AFileCutShortIsRefusedOrReadWhole) {
  constexpr std::size_t kPage = 4096;
  for (const char* name : {"shop.accdb", "shop.mdb"}) {
    SCOPED_TRACE(name);
    const std::string bytes = slurp(kFiles / name);
    const std::string saved = std::string("import-access.") + (std::string(name).ends_with("mdb") ? "mdb" : "accdb");
    auto whole = access_read(Saved(bytes, saved).path, reading());
    ASSERT_TRUE(whole) << error_text(whole.error());
    for (std::size_t pages = 1; pages <= 16; ++pages) {
      SCOPED_TRACE(pages);
      Saved cut(bytes.substr(0, bytes.size() - pages * kPage), saved);
      auto d = access_read(cut.path, reading());
      if (!d) {
        EXPECT_EQ(error_text(d.error()), kAccessDamaged);
      } else {
        EXPECT_TRUE(*d == *whole);
      }
      // The last page holds the allocations.
      if (pages == 1) EXPECT_FALSE(d);
    }
    // Cut inside the last page.
    Saved cut(bytes.substr(0, bytes.size() - kPage / 2), saved);
    EXPECT_EQ(error_of(access_read(cut.path, reading())), kAccessDamaged);
  }
}

// Some damaged files the driver refuses without a diagnostic record,
// printing its reason (here an unknown version byte) to its own error stream.
TEST(AccessRead, ARefusalTheDriverLeavesUnexplainedIsTheDamagedText) {
  std::string bytes = slurp(kFiles / "shop.mdb");
  bytes[0x14] = '\x7f';
  Saved f(bytes, "import-access.mdb");
  EXPECT_EQ(error_of(access_read(f.path, reading())), kAccessDamaged);
  for (auto stage : {ReaderFailure::Stage::Connect, ReaderFailure::Stage::Tables, ReaderFailure::Stage::Read}) {
    EXPECT_EQ(access_failure_text({stage, "Items", "", std::string(kOdbcUnknownError)}), kAccessDamaged);
  }
  EXPECT_EQ(access_failure_text({ReaderFailure::Stage::Damaged, "Payments", "", ""}), kAccessDamaged);
}

TEST(AccessRead, FilesThatAreNoAccessDatabaseAreRecognisedBeforeConnecting) {
  const std::string shop = slurp(kFiles / "shop.accdb");
  struct Case {
    std::string bytes;
    std::string_view want;
  };
  const Case cases[] = {
      {"this is only text, named .accdb\n", kAccessDamaged},
      {"", kAccessDamaged},
      {shop.substr(0, 10), kAccessDamaged},
      // The right header and nothing readable behind it: it opens and lists nothing.
      {shop.substr(0, 8192), kAccessDamagedOrPassword},
  };
  for (const Case& c : cases) {
    Saved f(c.bytes);
    EXPECT_EQ(error_of(access_read(f.path, reading())), c.want) << c.bytes.size();
  }
}

TEST(AccessRead, ADriverThatIsNotThereGetsTheInstallText) {
  Saved f(slurp(kFiles / "shop.mdb"), "import-access.mdb");
  for (const char* driver : {"NoSuchDriver", "MDBTools};DSN=x", "", "a=b", "{x"}) {
    AccessReading how = reading();
    how.driver = driver;
    EXPECT_EQ(error_of(access_read(f.path, how)), kAccessDriverMissing) << driver;
  }
  // The text ends with the way around it that needs no driver here.
  const std::string_view text = kAccessDriverMissing;
  EXPECT_EQ(text.substr(text.rfind('\n') + 1),
            "أو: افتح الملف في Access على جهاز ويندوز، وصدّر كل جدول (العملاء، الموردين، الأصناف) لـ Excel أو CSV، "
            "واستورده من هنا كقايمة.");
}

TEST(AccessRead, AFolderWithArabicLettersWorks) {
  TempDir root;
  fs::path folder = root.path / "بيانات المحل";
  fs::create_directories(folder);
  fs::path file = folder / "import-access.mdb";
  std::ofstream(file, std::ios::binary) << slurp(kFiles / "shop.mdb");
  auto d = access_read(file, reading());
  ASSERT_TRUE(d) << error_text(d.error());
  EXPECT_EQ(d->customers.size(), 12u);
}

TEST(AccessRead, AHelperThatMisbehavesGivesTheDamagedTextInBoundedTime) {
  const std::string header = slurp(kFiles / "shop.accdb").substr(0, 32);
  struct Case {
    const char* fault;
    std::string_view want;
  };
  const Case cases[] = {
      {"crash", kAccessDamaged},       {"hang", kAccessDamaged},    {"spin", kAccessDamaged},
      {"silent-hang", kAccessDamaged}, {"garbage", kAccessDamaged}, {"exit", kAccessDamaged},
      {"flood", kAccessTooLarge},      {"empty", kAccessDamagedOrPassword},
#if !defined(__SANITIZE_ADDRESS__)
      // The address-space limit: not applied under the sanitizers.
      {"memory", kAccessDamaged},
#endif
  };
  for (const Case& c : cases) {
    Saved f(header + "fault:" + c.fault);
    AccessReading how = reading(VARLO_ACCESS_FAULT);
    how.limits.wall = std::chrono::milliseconds(1500);
    how.limits.cpu_seconds = 1;
    how.limits.output_bytes = 1 << 20;
    how.limits.memory_bytes = 256u << 20;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(error_of(access_read(f.path, how)), c.want) << c.fault;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.fault;
  }
}

TEST(AccessRead, AHelperThatIsNotThereCannotStartOdbc) {
  Saved f(slurp(kFiles / "shop.mdb"), "import-access.mdb");
  AccessReading how = reading();
  how.helper = "/nonexistent/varlo-access-read";
  EXPECT_EQ(error_of(access_read(f.path, how)), kOdbcUnavailable);
}

TEST(AccessRead, ConnectionRefusalsByTheirDiagnostic) {
  struct Case {
    const char* state;
    const char* message;
    std::string want;
  };
  const Case cases[] = {
      {"IM002", "Data source name not found", std::string(kAccessDriverMissing)},
      {"01000", "[unixODBC][Driver Manager]Can't open lib 'X' : file not found", std::string(kAccessDriverMissing)},
      {"HY000", "Not a valid PASSWORD.", std::string(kAccessPassword)},
      {"HY000", "Unrecognized database format 'x'.", std::string(kAccessDamaged)},
      {"HY000", "Cannot open database", std::string(kAccessDamaged)},
      {"", "File not found", "مقدرناش نفتح ملف Access: File not found ()"},
  };
  for (const Case& c : cases) EXPECT_EQ(access_connect_text(c.state, c.message), c.want) << c.message;
  EXPECT_EQ(access_failure_text({ReaderFailure::Stage::Read, "Items", "HY000", "bad page"}),
            "قراية الجدول Items: bad page");
  EXPECT_EQ(access_failure_text({ReaderFailure::Stage::Alloc, "", "", ""}), kOdbcUnavailable);
}

}  // namespace
