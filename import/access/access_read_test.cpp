#include "import/access/access_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "import/access/access_texts.h"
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

TEST(AccessRead, OtherAccessFilesAreRefusedWithTheTablesTheyLack) {
  struct Case {
    const char* file;
    const char* missing;
  };
  const Case cases[] = {{"nwind.mdb", "SalesInvoices، SalesInvoiceLines، Payments"},
                        {"ASampleDatabase.accdb", "Customers، SalesInvoices، SalesInvoiceLines، Payments"}};
  for (const Case& c : cases) {
    Saved f(slurp(kFiles / c.file));
    EXPECT_EQ(error_of(access_read(f.path, reading())),
              std::string("الملف ده مش من برنامج المحل القديم (ناقص الجداول: ") + c.missing +
                  "). لو ده برنامج Access تاني، صدّر الجداول لـ Excel واستوردها كقوايم.")
        << c.file;
  }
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
