/*
 * Hands out item numbers to worker threads from one shared counter and marks each finished item in
 * a flag vector, both guarded by one mutex. The calling thread waits on those flags item by item.
 * Hand-backs therefore come in order, while later items may already be finished.
 */
#include "driver/ordered_work.h"

#include "platform/output_files.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace driver {
namespace {

class OrderedWork {
 public:
  OrderedWork(std::size_t count, const std::function<void(std::size_t)>& work) : done_(count, false), work_(work) {}

  // A worker takes the next item until none is left.
  void work_through() {
    for (;;) {
      std::size_t item = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Once every item has been claimed, the worker returns.
        if (next_ == done_.size()) return;
        item = next_++;
      }
      // The work runs outside the lock so that items proceed at the same time.
      work_(item);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[item] = true;
      }
      // Only the calling thread ever waits, so waking one waiter is enough.
      finished_.notify_one();
    }
  }

  void wait_for(std::size_t item) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_[item]; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  // Refers to the caller's function, which run_in_order keeps alive until every thread is joined.
  const std::function<void(std::size_t)>& work_;
};

}  // namespace

void run_in_order(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& work,
                  const std::function<void(std::size_t)>& hand_back) {
  OrderedWork items(count, work);
  std::vector<std::thread> threads;
  {
    // A thread inherits the signal mask of the thread that starts it.
    platform::InterruptsHeld held;
    // At least one thread, and never more than there are items: 0 workers with 5 items starts 1, 8
    // workers with 3 items starts 3, and 0 items starts none.
    const std::size_t started = std::min<std::size_t>(count, std::max(workers, 1u));
    for (std::size_t i = 0; i < started; ++i) threads.emplace_back([&items] { items.work_through(); });
  }
  for (std::size_t item = 0; item < count; ++item) {
    items.wait_for(item);
    hand_back(item);
  }
  // By now every item is handed back, so each worker has found the counter exhausted and is
  // ending.
  for (std::thread& thread : threads) thread.join();
}

}  // namespace driver
