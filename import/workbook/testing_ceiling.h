#pragma once
// Helpers for the tests only: a piece of work run in a child process under an
// address-space limit (RLIMIT_AS, as ulimit -v sets it) a given amount above
// what the process holds already, so that a reader that takes more memory
// than its limits allow fails the test at once instead of passing slowly.
// The sanitizers reserve terabytes of address space: under them the work
// runs without the limit, and the test checks only what it answers.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace testing_ceiling {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kApplied = false;
#else
inline constexpr bool kApplied = true;
#endif

// The address space this process holds now (VmSize), in bytes.
inline std::uint64_t address_space_now() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// Runs `work` in a child process allowed `extra` bytes of address space
// above the parent's. True when it returned true; false when it returned
// false, threw (std::bad_alloc at the limit) or died.
inline bool within(std::uint64_t extra, const std::function<bool()>& work) {
  const std::uint64_t limit = address_space_now() + extra;
  const pid_t pid = fork();
  if (pid == 0) {
    if (kApplied) {
      rlimit l{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      if (setrlimit(RLIMIT_AS, &l) != 0) _exit(3);
    }
    bool ok = false;
    try {
      ok = work();
    } catch (...) {
      ok = false;
    }
    _exit(ok ? 0 : 1);
  }
  if (pid < 0) return false;
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace testing_ceiling
