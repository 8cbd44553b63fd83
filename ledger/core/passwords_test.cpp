/*
 * Checks password hashing from both sides: strings made here must verify here and in Python's
 * argon2, and strings made by the library, the argon2 command and Python must verify here. Outside
 * programs run through run_tool, which hands them the password on standard input and returns what
 * they print. A test whose program is not installed is skipped. The expected parameters are
 * literals, so changing the constants in passwords.cpp makes tests fail here.
 */
#include "ledger/core/passwords.h"

#include <argon2.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace {

// Runs a program (no shell) with `input` on its standard input; its standard
// output when it exits with 0, nothing when it cannot run or fails.
std::optional<std::string> run_tool(const std::vector<std::string>& argv, const std::string& input) {
  // execv does not search PATH, so argv[0] must be a path; testing it first avoids a fork for a
  // program that is not there.
  if (access(argv[0].c_str(), X_OK) != 0) return std::nullopt;
  // Element 0 of each pair is the end to read from and element 1 the end to write to. The child
  // reads its input from in and writes its output to out.
  int in[2], out[2];
  if (pipe(in) != 0) return std::nullopt;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return std::nullopt;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // Once the ends are copied to descriptors 0 and 1, the originals are closed. If the child kept
    // in[1] open, it would never see the end of its own input.
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv takes the end of the list from this null pointer.
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers copied
    // from the test process, and the code 127 makes the parent return nothing.
    _exit(127);
  }
  close(in[0]);
  // While the parent held this write end open, the read loop below would never reach end of file.
  close(out[1]);
  // The inputs are a few bytes, far below a pipe's buffer.
  (void)!write(in[1], input.data(), input.size());
  // Closing the pipe tells the child that its input is complete.
  close(in[1]);
  std::string text;
  char buf[512];
  // The output is drained before waitpid, since a child that fills the pipe would block and never
  // exit.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code, so WIFEXITED is asked before WEXITSTATUS.
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

const char* kPython = "/usr/bin/python3";

// A successful import prints nothing, so the result is an empty string; has_value tells it from a
// failure.
bool python_has_argon2() { return run_tool({kPython, "-c", "import argon2"}, "").has_value(); }

const std::string kMinMessage = "كلمة السر لازم تكون 6 حروف أو أرقام على الأقل";

}  // namespace

TEST(PasswordHash, PhcFormWithTheFixedParameters) {
  auto h = password_hash("secret1");
  ASSERT_TRUE(h) << error_text(h.error());
  const std::string prefix = "$argon2id$v=19$m=19456,t=2,p=1$";
  ASSERT_TRUE(h->starts_with(prefix)) << *h;
  std::string rest = h->substr(prefix.size());
  auto dollar = rest.find('$');
  ASSERT_NE(dollar, std::string::npos);
  // Base64 holds six bits a character, so 128 bits of salt need 22 characters and 256 bits of hash
  // need 43.
  EXPECT_EQ(dollar, 22u);                      // 16 bytes of salt, unpadded Base64
  EXPECT_EQ(rest.size() - dollar - 1, 43u);    // 32 bytes of hash
  EXPECT_EQ(rest.find('='), std::string::npos);
  EXPECT_TRUE(password_verify(*h, "secret1"));
  EXPECT_FALSE(password_verify(*h, "secret2"));

  // A fresh salt every time.
  auto again = password_hash("secret1");
  ASSERT_TRUE(again);
  EXPECT_NE(*h, *again);
  EXPECT_TRUE(password_verify(*again, "secret1"));
}

TEST(PasswordHash, MinimumLengthInCharacters) {
  // The five Arabic letters would pass if bytes were counted, so that row holds password_hash to
  // counting characters.
  struct Case {
    const char* password;
    bool ok;
  } cases[] = {
      {"", false},
      {"abcde", false},
      {"12345", false},
      {"كلمةس", false},         // five Arabic letters (ten bytes)
      {"كلمةسر", true},         // six Arabic letters (twelve bytes)
      {"      ", true},          // six blanks: blanks count, nothing is trimmed
      {" abcd ", true},
      {"abcdef", true},
  };
  for (const auto& k : cases) {
    auto h = password_hash(k.password);
    EXPECT_EQ(h.has_value(), k.ok) << "[" << k.password << "]";
    if (!h) {
      EXPECT_EQ(h.error(), error_from_text(kMinMessage));
    } else {
      EXPECT_TRUE(password_verify(*h, k.password)) << "[" << k.password << "]";
    }
  }
}

TEST(PasswordHash, UsedExactlyAsTyped) {
  auto h = password_hash("secret ");
  ASSERT_TRUE(h);
  EXPECT_TRUE(password_verify(*h, "secret "));
  EXPECT_FALSE(password_verify(*h, "secret"));
  EXPECT_FALSE(password_verify(*h, " secret"));
  EXPECT_FALSE(password_verify(*h, "SECRET "));
}

TEST(PasswordVerify, MalformedStoredTextsNeverMatch) {
  auto good = password_hash("secret1");
  ASSERT_TRUE(good);
  std::string cut = good->substr(0, good->size() - 5);
  // Only the variant's name changes; parameters, salt and hash stay, so Argon2d is run and arrives
  // at a different hash.
  std::string other_variant = "$argon2d$" + good->substr(std::string("$argon2id$").size());
  std::string with_nul = *good;
  // Up to the NUL this is a valid hash of the right password, so only the search for a NUL in
  // password_verify turns it away.
  with_nul.insert(with_nul.size(), 1, '\0');
  for (const std::string& stored :
       {std::string(""), std::string("secret1"), std::string("$argon2id$"), std::string("$argon2id$v=19$m=19456,t=2,p=1$"),
        std::string("$argon2x$v=19$m=19456,t=2,p=1$AAAAAAAAAAAAAAAAAAAAAA$AAAA"), cut, other_variant, with_nul})
    EXPECT_FALSE(password_verify(stored, "secret1")) << stored;
}

TEST(PasswordVerify, OtherParametersAndVariantsOfTheLibrary) {
  // Hashes with parameters of their own still verify: the stored text names them.
  const char salt[] = "0123456789abcdef";
  // t is the passes, m the memory in KiB, p the lanes and out the hash length in bytes. Each row
  // differs from password_hash in at least one of these or in the variant, so it verifies only if
  // the stored text decides.
  struct Case {
    argon2_type type;
    std::uint32_t t, m, p;
    std::size_t out;
  } cases[] = {{Argon2_id, 3, 65536, 4, 32}, {Argon2_i, 2, 19456, 1, 32}, {Argon2_d, 1, 8192, 2, 16},
               {Argon2_i, 1, 4096, 1, 64}};
  const std::string pw = "كلمة سر";
  for (const auto& k : cases) {
    std::string enc(argon2_encodedlen(k.t, k.m, k.p, 16, k.out, k.type), '\0');
    // The salt length is given as 16 to leave out the array's terminating NUL. The null pointer
    // stands for the raw hash, which is not wanted.
    ASSERT_EQ(argon2_hash(k.t, k.m, k.p, pw.data(), pw.size(), salt, 16, nullptr, k.out, enc.data(), enc.size(),
                          k.type, ARGON2_VERSION_13),
              ARGON2_OK);
    // The terminator is cut as in password_hash; left in, it would make password_verify refuse the
    // text.
    enc.resize(std::char_traits<char>::length(enc.c_str()));
    EXPECT_TRUE(password_verify(enc, pw)) << enc;
    EXPECT_FALSE(password_verify(enc, pw + "x")) << enc;
  }
}

TEST(PasswordVerify, HashesOfTheArgon2Command) {
  const std::string tool = "/usr/bin/argon2";
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "argon2 command not installed";
  const std::string pw = "pass word ١٢٣";
  for (const char* variant : {"-i", "-d", "-id"}) {
    // The salt is an argument, the password comes on standard input, and -e prints only the
    // encoded hash. No newline is sent after the password, because it would be hashed as part of
    // it.
    auto h = run_tool({tool, "saltsaltsaltsalt", variant, "-t", "3", "-k", "8192", "-p", "2", "-e"}, pw);
    ASSERT_TRUE(h) << variant;
    EXPECT_TRUE(password_verify(*h, pw)) << *h;
    EXPECT_FALSE(password_verify(*h, "pass word")) << *h;
  }
}

TEST(PasswordVerify, InteroperatesWithPythonArgon2) {
  if (!python_has_argon2()) GTEST_SKIP() << "python3-argon2 not installed";
  const std::string pw = "سر-secret";
  // Its own defaults: m=102400, t=2, p=8, a 16-byte hash.
  auto theirs = run_tool(
      {kPython, "-c", "import sys, argon2; print(argon2.PasswordHasher().hash(sys.stdin.buffer.read()))"}, pw);
  ASSERT_TRUE(theirs);
  // This pins the defaults of the installed Python library; if they change, this line fails even
  // though the hash still verifies.
  EXPECT_TRUE(theirs->starts_with("$argon2id$v=19$m=102400,t=2,p=8$")) << *theirs;
  EXPECT_TRUE(password_verify(*theirs, pw));
  EXPECT_FALSE(password_verify(*theirs, "سر-secreT"));

  // And the other way round.
  auto ours = password_hash(pw);
  ASSERT_TRUE(ours);
  // The Python verify raises an exception on a mismatch, so the program exits with a failure and
  // run_tool returns nothing.
  auto checked = run_tool({kPython, "-c",
                           "import sys, argon2; h = sys.argv[1]; "
                           "print(argon2.PasswordHasher().verify(h, sys.stdin.buffer.read()))",
                           *ours},
                          pw);
  ASSERT_TRUE(checked);
  EXPECT_EQ(*checked, "True");
}

TEST(PasswordVerify, DummyHashCostsWhatARealOneCosts) {
  auto real = password_hash("secret1");
  ASSERT_TRUE(real);
  std::string_view dummy = password_dummy_hash();
  // The search starts after the version field, so the result runs up to the '$' before the salt:
  // "$argon2id$v=19$m=19456,t=2,p=1".
  auto params = [](std::string_view h) { return h.substr(0, h.find('$', std::string_view("$argon2id$v=19$").size())); };
  EXPECT_EQ(params(dummy), params(*real));
  // With equal parameters, equal length means that salt and hash together take the same room in
  // both strings.
  EXPECT_EQ(dummy.size(), real->size());
  // It is well formed: a verification really runs (and fails).
  EXPECT_FALSE(password_verify(dummy, "secret1"));
}
