#pragma once
// Helpers for the tests only: the built varlo-ipc run as a program, in a
// folder of its own, with exactly the environment given.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/core/json.h"
#include "ledger/core/testing.h"

namespace testing_ipc {

namespace fs = std::filesystem;

inline constexpr const char* kIpc = VARLO_BINARY_DIR "/app/varlo-ipc";

// The environment handed to execve: exactly `env`, plus the sanitizer
// settings of the test's own run. Made before fork, since the child may not
// allocate.
class EnvBlock {
 public:
  explicit EnvBlock(std::map<std::string, std::string> env) {
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(keep)) env.emplace(keep, v);
    for (const auto& [k, v] : env) text_.push_back(k + "=" + v);
    for (auto& e : text_) ptrs_.push_back(e.data());
    ptrs_.push_back(nullptr);
  }
  EnvBlock(const EnvBlock&) = delete;
  EnvBlock& operator=(const EnvBlock&) = delete;
  char* const* data() const { return ptrs_.data(); }

 private:
  std::vector<std::string> text_;
  std::vector<char*> ptrs_;
};

struct IpcRun {
  int status = -1;
  std::vector<std::string> lines;  // standard output, line by line
  std::string out;
  std::string err;
};

inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs varlo-ipc in `cwd` with exactly `env` (plus the sanitizer settings),
// the given lines on standard input.
inline IpcRun run_ipc(const fs::path& cwd, std::map<std::string, std::string> env, const std::vector<std::string>& input) {
  TempDir io;
  {
    std::ofstream in(io.file("in"), std::ios::binary);
    for (const auto& l : input) in << l << '\n';
  }
  const EnvBlock envp(std::move(env));

  const std::string in_path = io.file("in"), out_path = io.file("out"), err_path = io.file("err");
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    char* argv[] = {const_cast<char*>(kIpc), nullptr};
    execve(kIpc, argv, envp.data());
    _exit(127);
  }
  IpcRun r;
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
  return r;
}

struct Sandbox {
  TempDir tmp;
  fs::path home = tmp.path / "home";
  fs::path xdg = tmp.path / "xdg";
  Sandbox() {
    fs::create_directories(home);
    fs::create_directories(xdg);
  }
  std::map<std::string, std::string> env() const { return {{"HOME", home.string()}, {"XDG_DATA_HOME", xdg.string()}}; }
  std::map<std::string, std::string> env_db(const std::string& db) const {
    auto e = env();
    e["ACCOUNTING_DB"] = db;
    return e;
  }
};

inline std::string req(const std::string& cmd, const Json& args = Json::object()) {
  return Json{{"cmd", cmd}, {"args", args}}.dump();
}

}  // namespace testing_ipc

namespace testing_ipc {

struct LiveIpcOptions {
  // RLIMIT_FSIZE in bytes: the largest file the program may write.
  std::optional<rlim_t> file_size_limit{};
  // RLIMIT_AS in bytes (ulimit -v): the address space the program may
  // take. Not applied under the sanitizers, which reserve terabytes.
  std::optional<rlim_t> address_space_limit{};
  // The program run: varlo-ipc, or a test build of it beside it.
  const char* program = kIpc;
};

// varlo-ipc as a running program: requests written to its standard input
// one at a time, answers read back as they come, the process killed at will.
// Its standard error goes to a file beside the test's own.
class LiveIpc {
 public:
  using Options = LiveIpcOptions;

  LiveIpc(const fs::path& cwd, std::map<std::string, std::string> env, Options opts = {}) {
    // A write to a program that is gone must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    const EnvBlock envp(std::move(env));
    const std::string err_path = io_.file("err");

    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until exec.
      int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err, 2);
      // Dispositions that are ignored survive exec; the program sets its own.
      std::signal(SIGPIPE, SIG_DFL);
      std::signal(SIGXFSZ, SIG_DFL);
      if (opts.file_size_limit) {
        rlimit lim{*opts.file_size_limit, *opts.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(127);
      }
#if !defined(__SANITIZE_ADDRESS__)
      if (opts.address_space_limit) {
        rlimit lim{*opts.address_space_limit, *opts.address_space_limit};
        if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(127);
      }
#endif
      char* argv[] = {const_cast<char*>(opts.program), nullptr};
      execve(opts.program, argv, envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  LiveIpc(const LiveIpc&) = delete;
  LiveIpc& operator=(const LiveIpc&) = delete;
  ~LiveIpc() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
  }

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // One request line; false when the program no longer reads.
  bool send(const std::string& line) {
    std::string data = line + '\n';
    std::size_t done = 0;
    while (done < data.size()) {
      ssize_t n = write(to_, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // The next answer line; none once the program has ended (or after
  // `timeout` without one, which the caller reports as a hang).
  std::optional<std::string> read_line(std::chrono::milliseconds timeout = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // Only what came since the last look is searched: an answer of a
      // hundred megabytes arrives in thousands of pieces.
      if (auto nl = buf_.find('\n', scanned_); nl != std::string::npos) {
        std::string line = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        scanned_ = 0;
        return line;
      }
      scanned_ = buf_.size();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        timed_out_ = true;
        return std::nullopt;
      }
      pollfd p{from_, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(left.count()));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) continue;
      char chunk[65536];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      buf_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  bool timed_out() const { return timed_out_; }

  // The answer of one command as JSON ({"ok": ...} or {"err": ...}); none
  // when the program ended before it answered.
  std::optional<Json> call(const std::string& cmd, const Json& args = Json::object()) { return call_line(req(cmd, args)); }

  // The same for a request line as it is (an upload's, say).
  std::optional<Json> call_line(const std::string& request) {
    if (!send(request)) return std::nullopt;
    auto line = read_line();
    if (!line) return std::nullopt;
    Json j = Json::parse(*line, nullptr, false);
    if (j.is_discarded()) return Json{{"err", "not JSON: " + *line}};
    return j;
  }

  void kill() {
    if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
  }

  // Closes the program's input and waits for it: its exit status, or minus
  // the number of the signal that ended it.
  int finish() {
    if (to_ >= 0) {
      close(to_);
      to_ = -1;
    }
    return wait();
  }

  int wait() {
    if (pid_ <= 0) return -1000;
    if (!reaped_) {
      int st = 0;
      while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? -WTERMSIG(st) : -1000;
    }
    return status_;
  }

  std::string err() const { return slurp(io_.file("err")); }

 private:
  TempDir io_;
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  bool reaped_ = false;
  bool timed_out_ = false;
  int status_ = -1000;
  std::string buf_;
  std::size_t scanned_ = 0;  // buf_ holds no line feed before this
};

}  // namespace testing_ipc
