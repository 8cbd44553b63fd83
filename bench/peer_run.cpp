/*
 * Finds a program on PATH, then spawns it run after run, polling each child until it ends or its
 * time is up. Only runs that ended by themselves give a wall time, while the peak memory also
 * counts a killed one.
 */
#include "bench/peer_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

extern char** environ;

std::string program_find(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (true) {
    const auto colon = rest.find(':');
    // Without a colon left, `colon` is npos and substr takes the whole rest, so the last directory
    // is tried before the loop ends.
    std::string dir(rest.substr(0, colon));
    if (!dir.empty()) {
      std::string full = dir + "/" + name;
      if (access(full.c_str(), X_OK) == 0) return full;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

PeerFigures peer_time(const std::vector<std::string>& argv, int runs, int timeout_s) {
  PeerFigures out;
  const std::string program = program_find(argv.at(0));
  if (program.empty()) return out;
  out.found = true;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn finds the end of the arguments by this null pointer.
  args.push_back(nullptr);

  Samples s;
  for (int i = 0; i < runs; ++i) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Nanos t0 = now_ns();
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      out.exit_code = -1;
      break;
    }
    int status = 0;
    rusage u{};
    bool killed = false;
    for (;;) {
      // WNOHANG returns 0 while the child still runs, which leaves room for the timeout check
      // between polls.
      const pid_t r = wait4(pid, &status, WNOHANG, &u);
      if (r == pid) break;
      if (now_ns() - t0 > static_cast<Nanos>(timeout_s) * 1000000000) {
        kill(pid, SIGKILL);
        // Waits for the killed child, so that no zombie stays and `u` is filled.
        wait4(pid, &status, 0, &u);
        killed = true;
        break;
      }
      usleep(2000);
    }
    const Nanos wall = now_ns() - t0;
    out.max_rss_kib = std::max<std::int64_t>(out.max_rss_kib, u.ru_maxrss);
    // Exit status 3 gives 3; death by signal 11 gives -11.
    out.exit_code = killed ? -9 : WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    if (killed) break;
    s.add(wall);
  }
  out.runs = static_cast<int>(s.count());
  out.wall_median = samples_median(s);
  return out;
}
