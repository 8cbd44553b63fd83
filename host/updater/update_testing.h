/*
 * SigningKey produces key and signature texts in the layout that minisign_key_parse and
 * minisign_verify read, through the same base64_encode. Server creates its certificate with
 * openssl, starts a Python script and waits for the port the script prints, after which files put
 * under www can be requested through url. Failed steps in the constructors are recorded as test
 * failures but don't stop the test. Both openssl and python3 must be found on the PATH.
 */
#pragma once
// Helpers for the updater's tests only: a minisign key pair made with
// libsodium (writing the same files the minisign tool does) and an HTTPS file
// server on 127.0.0.1 with a certificate made at test time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/updater/minisign.h"
#include "ledger/core/json.h"
#include "ledger/core/testing.h"

extern char** environ;

namespace update_testing {

// A file that can't be opened gives an empty string.
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string& path, const std::string& text, mode_t mode = 0644) {
  // The temporary stream closes at the end of this statement, so the text is written out before
  // chmod. Setting the mode afterwards also keeps the umask from narrowing it.
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

// Runs a program (never through a shell) and waits for it.
inline int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal gives -1, the same as one that could not be started.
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
    // Prints the id from its last byte to its first: bytes 01 to 08 give "0807060504030201". Each
    // call writes two digits and a zero, which the next pair overwrites.
    for (int i = 0; i < 8; ++i) std::snprintf(buf + 2 * i, 3, "%02X", id[7 - i]);
    return buf;
  }
  // Base64 of the two-line public-key file, as the configuration holds it.
  std::string config_pubkey() const {
    // Makes the 42 bytes the key parser expects. The lengths are passed explicitly because the
    // random bytes may contain zeros.
    std::string raw = "Ed" + std::string(reinterpret_cast<const char*>(id), 8) +
                      std::string(reinterpret_cast<const char*>(pk), sizeof pk);
    return base64_encode("untrusted comment: minisign public key " + id_hex() + "\n" + base64_encode(raw) + "\n");
  }
  // The prehashed flag picks both the tag and the message signed, matching the two branches in
  // minisign_verify. The trusted text must not contain a newline, or the four-line layout breaks.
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
    // Signs the comment without its "trusted comment: " prefix, just as the check rebuilds it.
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
    // Clients match an IP address against the subjectAltName, so the common name alone would not
    // do. With -nodes the key has no passphrase and nothing prompts for one.
    EXPECT_EQ(run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"}),
              0);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output becomes the pipe, through which it reports its port.
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::string script = std::string(VARLO_SOURCE_DIR) + "/host/updater/https_test_server.py";
    std::vector<std::string> args{"python3", script, "--dir", www, "--cert", cert, "--key", key};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawnp(&pid, "python3", &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must close its own writing end, or the read loop below would hang if the server
    // exited without printing a line.
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    // Port 0 means that the server ended without naming a port.
    port = line.empty() ? 0 : std::stoi(line);
  }
  ~Server() {
    // pid starts at -1, and kill with -1 would signal every process the user may signal. Waiting
    // after the kill leaves no zombie and ends the server before dir is destroyed.
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }
};

}  // namespace update_testing
