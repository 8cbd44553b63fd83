/*
 * Runs the helper program in a child process under CPU, memory, time and output limits and
 * collects what it writes on standard output. The parent prepares arguments and environment,
 * forks, reads the pipe until it ends or a limit is passed, then reaps the child and turns its
 * status into the end of the run. One deadline, set before the fork, covers both reading and
 * waiting for the exit.
 */
#include "import/access/reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

using Clock = std::chrono::steady_clock;

// Access 97 (Jet 3) files keep their texts in the writer's Windows code page,
// and the driver reads them as the Western one unless told: this program's
// shops write the Arabic one. Jet 4 and ACE files are Unicode and unaffected.
constexpr std::string_view kJet3Charset = "MDB_JET3_CHARSET=cp1256";

// The program's environment with the Jet 3 code page in place of any other.
std::vector<std::string> helper_environment() {
  std::vector<std::string> env;
  // The key keeps its "=", so a variable whose name merely begins the same way stays in the
  // environment.
  const std::string_view key = kJet3Charset.substr(0, kJet3Charset.find('=') + 1);
  for (char** e = environ; e && *e; ++e) {
    if (!std::string_view(*e).starts_with(key)) env.emplace_back(*e);
  }
  env.emplace_back(kJet3Charset);
  return env;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void child(const char* program, char* const argv[], char* const envp[], const char* folder, int out_fd,
                        int null_fd, const ReaderLimits& limits) {
  // A process group of its own, so that a kill reaches anything it starts.
  setpgid(0, 0);
  // A signal mask survives execve, so signals blocked in the calling thread would stay blocked in
  // the helper.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir(folder) != 0) _exit(126);
  // The copies made by dup2 do not carry close-on-exec, so these three stay open in the helper.
  // The next step closes the originals and must therefore come after.
  if (dup2(null_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(null_fd, 2) < 0) _exit(126);
  close_range(3, ~0u, 0);
  // The soft limit sends SIGXCPU and the hard one, a second later, SIGKILL: with 10 seconds they
  // fall at 10 and 11.
  rlimit cpu{static_cast<rlim_t>(limits.cpu_seconds), static_cast<rlim_t>(limits.cpu_seconds + 1)};
  setrlimit(RLIMIT_CPU, &cpu);
  rlimit core{0, 0};
  setrlimit(RLIMIT_CORE, &core);
  // AddressSanitizer reserves a huge address range at startup, which a limit on address space
  // would make fail.
  if (!kSanitized) {
    rlimit as{static_cast<rlim_t>(limits.memory_bytes), static_cast<rlim_t>(limits.memory_bytes)};
    setrlimit(RLIMIT_AS, &as);
  }
  execve(program, argv, envp);
  _exit(127);
}

// The second kill reaches a child that has not yet made its own group, when the first finds no
// group to signal.
void kill_group(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// Waits for the child until the deadline; kills it past the deadline.
bool reap(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;
    if (Clock::now() >= deadline) {
      kill_group(pid);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

ReaderRun reader_run(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const ReaderLimits& limits) {
  ReaderRun run;
  // Everything the child needs is prepared before the fork.
  const std::string prog = program.string();
  const std::string dir = folder.string();
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(prog);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of owned, which must not change or go away before the
  // child has called execve.
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = helper_environment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  const Clock::time_point deadline = Clock::now() + limits.wall;
  pid_t pid = fork();
  if (pid == 0) child(prog.c_str(), argv.data(), envp.data(), dir.c_str(), fds[1], null_fd, limits);
  // The parent has to give up its write end, or the read below would never see the end of the
  // pipe.
  close(fds[1]);
  close(null_fd);
  if (pid < 0) {
    close(fds[0]);
    return run;
  }

  bool timed_out = false, too_large = false;
  char buf[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // Waits at most a second at a time, which also keeps the value within an int; with 2500 ms
    // left it polls for 1000 and then looks at the clock again.
    int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    ssize_t got = read(fds[0], buf, sizeof buf);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    // Tested before appending, so the kept output never exceeds the limit; exactly the limit is
    // still accepted.
    if (run.out.size() + static_cast<std::size_t>(got) > limits.output_bytes) {
      too_large = true;
      break;
    }
    run.out.append(buf, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  if (timed_out || too_large) kill_group(pid);
  int status = 0;
  // A killed child gets five fresh seconds to be reaped, as the deadline may already have passed.
  // One that closed its output by itself has only the time left.
  bool reaped_in_time = reap(pid, timed_out || too_large ? Clock::now() + std::chrono::seconds(5) : deadline, status);
  // The flags are looked at before the status, because a child killed here would otherwise count
  // as ended by a signal.
  if (too_large) {
    run.end = ReaderRun::End::TooLarge;
  } else if (timed_out || !reaped_in_time) {
    run.end = ReaderRun::End::TimedOut;
  } else if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // 126 and 127 are the codes child() exits with when it cannot set up or start the program.
    run.end = code == 126 || code == 127 ? ReaderRun::End::NotStarted : ReaderRun::End::Exited;
    run.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.end = ReaderRun::End::Signalled;
    run.code = WTERMSIG(status);
  }
  // Partial output is dropped, but an exit with a nonzero code keeps its output, so the code has
  // to be looked at too.
  if (run.end != ReaderRun::End::Exited) run.out.clear();
  return run;
}
