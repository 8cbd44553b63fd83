#pragma once
// Helpers for the tests only: the built varlo-ipc run as a program, in a
// folder of its own, with exactly the environment given.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/core/json.h"
#include "ledger/core/testing.h"

namespace testing_ipc {

namespace fs = std::filesystem;

inline constexpr const char* kIpc = VARLO_BINARY_DIR "/app/varlo-ipc";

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
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(keep)) env.emplace(keep, v);
  std::vector<std::string> env_text;
  for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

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
