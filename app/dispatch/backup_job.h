#pragma once
// The automatic backup of a large book, made on a thread of its own with a
// connection of its own so that the window answers meanwhile: whether it is
// still being made (the page says so), and the wait for its end that a
// restore and an import apply take before they write over the file it reads.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class BackupJob {
 public:
  BackupJob() = default;
  BackupJob(const BackupJob&) = delete;
  BackupJob& operator=(const BackupJob&) = delete;
  // Waits for the copy to end: a copy cut off at exit would be left as a
  // partial file that passes for the day's backup.
  ~BackupJob();

  // Runs `work` on a thread of its own. Once only, before any wait.
  void start(std::function<void()> work);
  // True from start until `work` has returned.
  bool running() const { return running_.load(); }
  // Returns once no copy is being made. Any thread.
  void wait();

 private:
  std::atomic<bool> running_{false};
  std::mutex lock_;  // for the join
  std::thread thread_;
};
