/*
 * Runs the work on a single thread and joins it under the lock, so that of several waiting callers
 * only one joins and the rest find nothing left to join.
 */
#include "app/dispatch/backup_job.h"

BackupJob::~BackupJob() { wait(); }

void BackupJob::start(std::function<void()> work) {
  std::lock_guard hold(lock_);
  // Set before the thread exists, so that work that ends at once cannot have its false
  // overwritten.
  running_ = true;
  thread_ = std::thread([this, work = std::move(work)] {
    work();
    running_ = false;
  });
}

void BackupJob::wait() {
  std::lock_guard hold(lock_);
  if (thread_.joinable()) thread_.join();
}
