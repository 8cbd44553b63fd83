/*
 * Tests the updater end to end against a local HTTPS server, and the key, version and manifest
 * parsers on their own. In the fixture tests a shell script plays the installed program in a
 * temporary directory; publish writes a package and its manifest under the server's www directory,
 * and install or update_check reads them back over the network. The server is shared by the whole
 * suite, so its files carry over between tests and a test has to publish before it relies on them.
 */
#include "host/updater/updater.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "host/updater/minisign.h"
#include "host/updater/restart.h"
#include "host/updater/update_testing.h"
#include "ledger/core/json.h"
#include "ledger/core/testing.h"

namespace {

using namespace update_testing;

Server* server = nullptr;

class Updater : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new Server(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  TempDir tmp;
  SigningKey key;
  // Members are initialised in the order declared: program and marker need tmp, and new_program
  // needs marker, so these lines cannot be reordered freely.
  std::string program = tmp.file("varlo");
  std::string marker = tmp.file("marker");
  // The two scripts are told apart by their effects: the old one exits with 3, the new one writes
  // its arguments to marker and exits with 0.
  std::string old_program = "#!/bin/sh\nexit 3\n";
  std::string new_program = "#!/bin/sh\necho \"$@\" > '" + marker + "'\n";
  UpdaterConfig cfg;

  void SetUp() override {
    ASSERT_GT(server->port, 0);
    write_file(program, old_program, 0755);
    cfg.endpoints = {server->url("/latest.json")};
    cfg.pubkey = key.config_pubkey();
    cfg.ca_file = server->cert;
    cfg.platform = "linux-x86_64";
  }

  // Publishes a package and the manifest that points to it.
  void publish(const std::string& version, const std::string& package, const std::string& signature,
               const std::string& url_path = "/varlo-new") {
    // The package goes to this fixed name whatever url_path says; url_path only changes the
    // address in the manifest, which lets a test route the same bytes through a redirect or a
    // broken download.
    write_file(server->www + "/varlo-new", package);
    Json m{{"version", version},
           {"notes", "إصلاحات"},
           {"pub_date", "2025-03-01T00:00:00Z"},
           {"platforms", {{"linux-x86_64", {{"url", server->url(url_path)}, {"signature", base64_encode(signature)}}}}}};
    write_file(server->www + "/latest.json", json_dump(m));
  }

  // Runs check and install in one go and turns "none newer" into an error, so a caller has a
  // single result to test. The empty DownloadEvents leaves its callbacks unset, which the updater
  // skips.
  std::expected<void, std::string> install() {
    auto found = update_check(cfg, "0.1.1");
    if (!found) return std::unexpected(found.error());
    if (!*found) return std::unexpected("none newer");
    return update_download_and_install(cfg, **found, program, {});
  }
};

TEST_F(Updater, NewerSignedExecutableReplacesTheProgramAndIsStarted) {
  for (bool prehashed : {true, false}) {
    SCOPED_TRACE(prehashed ? "prehashed" : "legacy");
    // The first round has replaced the program and left a marker, so both are reset; otherwise the
    // second round could pass on old results.
    write_file(program, old_program, 0755);
    std::filesystem::remove(marker);
    publish("0.2.0", new_program, key.sign(new_program, prehashed));

    auto found = update_check(cfg, "0.1.1");
    ASSERT_TRUE(found) << found.error();
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->version, "0.2.0");
    EXPECT_EQ((*found)->notes, "إصلاحات");

    std::optional<uint64_t> announced;
    size_t received = 0;
    int finished = 0;
    DownloadEvents ev{[&](std::optional<uint64_t> n) { announced = n; }, [&](size_t n) { received += n; },
                      [&] { ++finished; }};
    auto done = update_download_and_install(cfg, **found, program, ev);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(slurp(program), new_program);
    // The announced length and the sum of the chunks must both equal the package size, which shows
    // that no chunk is counted twice or missed.
    EXPECT_EQ(announced, new_program.size());
    EXPECT_EQ(received, new_program.size());
    EXPECT_EQ(finished, 1);
    struct stat st {};
    ASSERT_EQ(stat(program.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);

    // The restart runs the new file with the arguments the program had.
    pid_t child = fork();
    if (child == 0) {
      // Reaching the next line means that the restart did not replace the process image; 99 then
      // differs from both the new script's 0 and the old script's 3.
      process_restart(ProgramImage{program, {program, "--automation", "x y"}});
      _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The script's "$@" leaves out the program's own name, and echo joins the remaining two
    // arguments with a space, giving "--automation x y".
    EXPECT_EQ(slurp(marker), "--automation x y\n");
  }
}

TEST_F(Updater, RedirectsToHttpsAreFollowed) {
  publish("0.2.0", new_program, key.sign(new_program, true), "/redirect/varlo-new");
  auto done = install();
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(slurp(program), new_program);
}

TEST_F(Updater, BadUpdatesLeaveTheProgramAsItWas) {
  SigningKey other;
  std::string sig = key.sign(new_program, true);
  std::string tampered_comment = sig;
  // Changes one digit and keeps the length, so the signature still has its form and only the
  // signed trusted comment differs.
  tampered_comment.replace(tampered_comment.find("timestamp:1"), 11, "timestamp:2");
  struct Case {
    const char* name;
    std::string signature;
    std::string url_path;
  } cases[] = {
      {"signature of other bytes", key.sign(new_program + "#", true), "/varlo-new"},
      {"signed with another key", other.sign(new_program, true), "/varlo-new"},
      {"trusted comment changed", tampered_comment, "/varlo-new"},
      {"not a signature", "garbage\n", "/varlo-new"},
      {"truncated download", sig, "/truncated/varlo-new"},
      {"missing package", sig, "/no-such-file"},
      {"redirect to plain HTTP", sig, "/redirect-http/varlo-new"},
  };
  // Each round goes through the full check and install. The package on the server is intact
  // throughout; what varies is the signature or the route to the package.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    publish("0.2.0", new_program, c.signature, c.url_path);
    auto done = install();
    EXPECT_FALSE(done);
    EXPECT_EQ(slurp(program), old_program);
  }
  // Nothing half-written is left beside the program either.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.path)) ++files;
  // The one file is the program itself: marker is absent because the new script never ran, and a
  // leftover temporary file would raise the count.
  EXPECT_EQ(files, 1u);
}

TEST_F(Updater, OnlyANewerVersionCounts) {
  // Covers an equal version, a lower last number, a lower middle number and a pre-release, which
  // ranks below the release of the same number. Each is a successful check with an empty result,
  // not an error.
  for (const char* v : {"0.1.1", "0.1.0", "0.0.9", "0.1.1-rc.1"}) {
    publish(v, new_program, key.sign(new_program, true));
    auto found = update_check(cfg, "0.1.1");
    ASSERT_TRUE(found) << v << ": " << found.error();
    EXPECT_FALSE(found->has_value()) << v;
  }
  EXPECT_EQ(slurp(program), old_program);
}

TEST_F(Updater, TransportIsHttpsWithATrustedCertificate) {
  publish("0.2.0", new_program, key.sign(new_program, true));
  UpdaterConfig plain = cfg;
  plain.endpoints = {"http://127.0.0.1:" + std::to_string(server->port) + "/latest.json"};
  EXPECT_FALSE(update_check(plain, "0.1.1"));
  UpdaterConfig untrusted = cfg;
  // A CA file that does not exist makes the TLS setup fail, so the manifest is not fetched even
  // though the address is correct.
  untrusted.ca_file = tmp.file("no-such-ca.pem");
  EXPECT_FALSE(update_check(untrusted, "0.1.1"));
  UpdaterConfig none = cfg;
  none.endpoints.clear();
  EXPECT_FALSE(update_check(none, "0.1.1"));
}

TEST(UpdateKey, ReadsTheConfiguredKeyForm) {
  SigningKey k;
  std::string b64 = k.config_pubkey();
  // Base64 writes 4 characters for every 3 bytes or part of them, so 152 characters stand for 38
  // groups, a key file of 112 to 114 bytes.
  EXPECT_EQ(b64.size(), 152u);
  auto parsed = minisign_key_parse(b64);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(0, std::memcmp(parsed->public_key.data(), k.pk, 32));
  EXPECT_EQ(0, std::memcmp(parsed->key_id.data(), k.id, 8));
  // The last form has two lines and valid Base64, but its second line decodes to 10 bytes, too
  // short to hold the 8-byte id and the 32-byte key.
  for (const std::string& bad : {std::string(""), std::string("not base64!"), base64_encode("one line only\n"),
                                base64_encode("untrusted comment: x\n" + base64_encode("Xx12345678") + "\n")}) {
    EXPECT_FALSE(minisign_key_parse(bad)) << bad;
  }
}

// 0.1.10 must rank above 0.1.9, which a text comparison would reverse. A leading v is accepted,
// while two or four numbers, or a part that is not a number, give nullopt.
TEST(UpdateManifest, VersionsCompareByNumber) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> want;
  } cases[] = {
      {"0.1.2", "0.1.1", 1},      {"0.1.10", "0.1.9", 1},     {"v1.0.0", "0.9.9", 1}, {"0.1.1", "0.1.1", 0},
      {"0.1.1-rc.1", "0.1.1", -1}, {"0.1.0", "0.1.1", -1},    {"1.0", "0.1.1", std::nullopt},
      {"0.1.x", "0.1.1", std::nullopt}, {"", "0.1.1", std::nullopt}, {"0.1.1.1", "0.1.1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(version_compare(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST(UpdateManifest, NeedsThePlatformsPackage) {
  std::string sig = base64_encode("untrusted comment: x\n");
  auto ok = update_manifest_parse(
      R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://h/x","signature":")" + sig + R"("}}})",
      "linux-x86_64");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->url, "https://h/x");
  // The manifest carries the signature in Base64 and the parser hands it on decoded, in the form
  // minisign_verify is given.
  EXPECT_EQ(ok->signature, "untrusted comment: x\n");
  // In turn: no JSON, a package for another platform only, an empty url, a signature that is not
  // Base64, and no version.
  for (const std::string& bad : {
           std::string("not json"),
           std::string(R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"eA=="}}})"),
           std::string(R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"","signature":"eA=="}}})"),
           std::string(R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"u","signature":"%%"}}})"),
           std::string(R"({"platforms":{"linux-x86_64":{"url":"u","signature":"eA=="}}})"),
       }) {
    EXPECT_FALSE(update_manifest_parse(bad, "linux-x86_64")) << bad;
  }
}

}  // namespace
