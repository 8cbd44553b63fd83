/*
 * Runs the export command against a test app, a temporary Downloads folder and a fixed clock. The
 * fixture replaces the desktop calls with lambdas that return the temporary folder and record each
 * path shown. The tests can therefore check the reply, the files on disk and the show calls
 * together.
 */
#include "app/export/export_command.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_app.h"

namespace {

struct ExportCommand : ::testing::Test {
  TestApp t;
  TempDir downloads;
  std::vector<std::filesystem::path> shown;
  // Both lambdas capture this and read the members when called, so they see the fixture's current
  // state.
  ExportDesktop desk{[this] { return std::optional(downloads.path); },
                     [this](const std::filesystem::path& p) { shown.push_back(p); }};

  void SetUp() override {
    // The fixed time makes the number in a second file's name predictable.
    t.app->clock.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)); };
  }

  // Calls the command function directly with the fixture's desktop, or with d when a test needs
  // another one.
  Reply run(Json args, const ExportDesktop* d = nullptr) {
    Request req;
    req.cmd = "export_xlsx";
    req.args = std::move(args);
    const CommandDef* def = command_find("export_xlsx");
    EXPECT_NE(def, nullptr);
    return export_xlsx_command(Call{*t.app, req, *def}, d ? *d : desk);
  }
  static Json spec(const char* title, Json cell = "x") {
    return {{"spec",
             {{"title", title},
              {"columns", {{{"title", "c"}, {"kind", "text"}}}},
              {"rows", {{{"style", "line"}, {"cells", {cell}}}}}}}};
  }
  // The writer creates this folder before any file, so its absence shows that no write was begun.
  bool folder_made() const { return std::filesystem::exists(downloads.path / "Varlo"); }
};

TEST_F(ExportCommand, WritesIntoDownloadsAndShowsTheFile) {
  Reply r = run(spec("ميزان: مارس"));
  ASSERT_TRUE(r.ok()) << r.error();
  auto want = downloads.path / "Varlo" / "ميزان- مارس.xlsx";
  EXPECT_EQ(Json::parse(r.json), Json(want.string()));
  EXPECT_TRUE(std::filesystem::is_regular_file(want));
  EXPECT_EQ(shown, std::vector<std::filesystem::path>{want});

  // The same title again finds its first name taken and falls back to the one with the clock's
  // seconds.
  r = run(spec("ميزان: مارس"));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(Json::parse(r.json), Json((downloads.path / "Varlo" / "ميزان- مارس 1700000000.xlsx").string()));
}

TEST_F(ExportCommand, ArgumentErrorsComeFirstAndWriteNothing) {
  EXPECT_EQ(run(spec("t", true)).error(),
            "invalid args `spec` for command `export_xlsx`: data did not match any variant of untagged enum Value");
  EXPECT_EQ(run(Json::object()).error(),
            "invalid args `spec` for command `export_xlsx`: command export_xlsx missing required key spec");
  // From here an account exists but nobody is signed in, so a bad spec and a good one can be told
  // apart by their errors.
  t.make_admin();
  t.ok("logout");
  // Still the argument error, before any sign-in check.
  EXPECT_TRUE(run(spec("t", Json::array())).error().starts_with("invalid args `spec`"));
  EXPECT_EQ(run(spec("t")).error(), "لازم تسجّل الدخول الأول");
  EXPECT_FALSE(folder_made());
  EXPECT_TRUE(shown.empty());
  // The request refused above passes once signed in, which shows that the session was its one
  // obstacle.
  t.login("boss");
  EXPECT_TRUE(run(spec("t")).ok());
}

TEST_F(ExportCommand, UnknownDownloadsFolderFails) {
  ExportDesktop none{[] { return std::optional<std::filesystem::path>(); }, desk.show};
  Reply r = run(spec("t"), &none);
  ASSERT_TRUE(r.failed());
  EXPECT_NE(r.error().find("unknown path"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
