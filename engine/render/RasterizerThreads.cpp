#include "engine/render/RasterizerThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;  // a web build without threads draws on the one it has
#else
constexpr bool kHaveThreads = true;
#endif

int hardwareThreads() { return std::max(1, int(std::thread::hardware_concurrency())); }

std::atomic<int> g_requested{0};

// Workers sleep until a batch arrives, take task numbers from a shared counter until none
// are left, and the caller takes part in the same way.
class Pool {
 public:
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  int size() const { return int(threads_.size()) + 1; }

  void run(int tasks, const std::function<void(int)>& task) {
    uint64_t batch = 0;
    {
      std::lock_guard lock(mutex_);
      batch = ++batch_;
      task_ = &task;
      tasks_ = tasks;
      unfinished_ = tasks;
      next_.store(batch << 32);
    }
    wake_.notify_all();
    drain(batch, tasks, task);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return unfinished_ == 0; });
  }

 private:
  // Takes task numbers of `batch` until none are left. The counter carries the batch number,
  // so a thread that arrives late can never take a number of the next batch.
  void drain(uint64_t batch, int tasks, const std::function<void(int)>& task) {
    int finished = 0;
    for (;;) {
      uint64_t v = next_.load();
      if (v >> 32 != batch || int(v & 0xffffffffu) >= tasks) break;
      if (!next_.compare_exchange_weak(v, v + 1)) continue;
      task(int(v & 0xffffffffu));
      ++finished;
    }
    if (finished == 0) return;
    std::lock_guard lock(mutex_);
    unfinished_ -= finished;
    if (unfinished_ == 0) done_.notify_all();
  }

  void work() {
    uint64_t seen = 0;
    for (;;) {
      const std::function<void(int)>* task = nullptr;
      int tasks = 0;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
        if (stopping_) return;
        seen = batch_;
        task = task_;
        tasks = tasks_;
      }
      drain(seen, tasks, *task);
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* task_ = nullptr;
  int tasks_ = 0;
  std::atomic<uint64_t> next_{0};
  int unfinished_ = 0;
  uint64_t batch_ = 0;
  bool stopping_ = false;
};

std::unique_ptr<Pool>& pool() {
  static std::unique_ptr<Pool> p;
  return p;
}

}  // namespace

void setDrawingThreads(int count) { g_requested.store(std::max(0, count)); }

int drawingThreads() {
  if (!kHaveThreads) return 1;
  const int n = g_requested.load();
  return n > 0 ? n : hardwareThreads();
}

namespace raster {

void runOnDrawingThreads(int tasks, const std::function<void(int)>& task) {
  const int threads = drawingThreads();
  if (threads <= 1 || tasks <= 1) {
    for (int i = 0; i < tasks; ++i) task(i);
    return;
  }
  std::unique_ptr<Pool>& p = pool();
  if (!p || p->size() != threads) {
    p.reset();
    p = std::make_unique<Pool>(threads - 1);
  }
  p->run(tasks, task);
}

}  // namespace raster
}  // namespace eng
