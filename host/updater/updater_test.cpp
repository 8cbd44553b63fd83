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
#include "ledger/json.h"
#include "ledger/testing.h"

extern char** environ;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

// Runs a program (never through a shell) and waits for it.
int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A minisign key pair made here, writing the same files the minisign tool does.
struct SigningKey {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  unsigned char id[8];

  SigningKey() {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk, sk);
    randombytes_buf(id, sizeof id);
  }
  std::string id_hex() const {
    char buf[17];
    for (int i = 0; i < 8; ++i) std::snprintf(buf + 2 * i, 3, "%02X", id[7 - i]);
    return buf;
  }
  // Base64 of the two-line public-key file, as the configuration holds it.
  std::string config_pubkey() const {
    std::string raw = "Ed" + std::string(reinterpret_cast<const char*>(id), 8) +
                      std::string(reinterpret_cast<const char*>(pk), sizeof pk);
    return base64_encode("untrusted comment: minisign public key " + id_hex() + "\n" + base64_encode(raw) + "\n");
  }
  std::string sign(const std::string& data, bool prehashed, const std::string& trusted = "timestamp:1 file:varlo") const {
    unsigned char sig[crypto_sign_BYTES];
    if (prehashed) {
      unsigned char h[crypto_generichash_BYTES_MAX];
      crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
      crypto_sign_detached(sig, nullptr, h, sizeof h, sk);
    } else {
      crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(), sk);
    }
    std::string s = std::string(prehashed ? "ED" : "Ed") + std::string(reinterpret_cast<const char*>(id), 8) +
                    std::string(reinterpret_cast<const char*>(sig), sizeof sig);
    std::string to_sign = std::string(reinterpret_cast<const char*>(sig), sizeof sig) + trusted;
    unsigned char global[crypto_sign_BYTES];
    crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(to_sign.data()), to_sign.size(), sk);
    return "untrusted comment: signature from minisign secret key\n" + base64_encode(s) + "\ntrusted comment: " +
           trusted + "\n" + base64_encode(std::string(reinterpret_cast<const char*>(global), sizeof global)) + "\n";
  }
};

// One HTTPS server with a test certificate for the whole suite.
struct Server {
  TempDir dir;
  std::string www, cert, key;
  pid_t pid = -1;
  int port = 0;

  Server() {
    www = dir.file("www");
    std::filesystem::create_directories(www);
    cert = dir.file("cert.pem");
    key = dir.file("key.pem");
    EXPECT_EQ(run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"}),
              0);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::string script = std::string(VARLO_SOURCE_DIR) + "/host/updater/https_test_server.py";
    std::vector<std::string> args{"python3", script, "--dir", www, "--cert", cert, "--key", key};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawnp(&pid, "python3", &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    port = line.empty() ? 0 : std::stoi(line);
  }
  ~Server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }
};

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
  std::string program = tmp.file("varlo");
  std::string marker = tmp.file("marker");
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
    write_file(server->www + "/varlo-new", package);
    Json m{{"version", version},
           {"notes", "إصلاحات"},
           {"pub_date", "2025-03-01T00:00:00Z"},
           {"platforms", {{"linux-x86_64", {{"url", server->url(url_path)}, {"signature", base64_encode(signature)}}}}}};
    write_file(server->www + "/latest.json", json_dump(m));
  }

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
    EXPECT_EQ(announced, new_program.size());
    EXPECT_EQ(received, new_program.size());
    EXPECT_EQ(finished, 1);
    struct stat st {};
    ASSERT_EQ(stat(program.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);

    // The restart runs the new file with the arguments the program had.
    pid_t child = fork();
    if (child == 0) {
      process_restart(ProgramImage{program, {program, "--automation", "x y"}});
      _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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
  EXPECT_EQ(files, 1u);
}

TEST_F(Updater, OnlyANewerVersionCounts) {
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
  untrusted.ca_file = tmp.file("no-such-ca.pem");
  EXPECT_FALSE(update_check(untrusted, "0.1.1"));
  UpdaterConfig none = cfg;
  none.endpoints.clear();
  EXPECT_FALSE(update_check(none, "0.1.1"));
}

TEST(UpdateKey, ReadsTheConfiguredKeyForm) {
  SigningKey k;
  std::string b64 = k.config_pubkey();
  EXPECT_EQ(b64.size(), 152u);
  auto parsed = minisign_key_parse(b64);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(0, std::memcmp(parsed->public_key.data(), k.pk, 32));
  EXPECT_EQ(0, std::memcmp(parsed->key_id.data(), k.id, 8));
  for (const std::string& bad : {std::string(""), std::string("not base64!"), base64_encode("one line only\n"),
                                base64_encode("untrusted comment: x\n" + base64_encode("Xx12345678") + "\n")}) {
    EXPECT_FALSE(minisign_key_parse(bad)) << bad;
  }
}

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
  EXPECT_EQ(ok->signature, "untrusted comment: x\n");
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
