#pragma once
// Runs a piece of code in a forked child under a memory budget and tells whether it stayed
// within it and returned true. Without the address sanitizer the child runs under
// setrlimit(RLIMIT_AS), so an allocation beyond the budget fails as it would on a small device;
// with it (its shadow memory dwarfs any address-space limit) the child's peak resident memory
// is checked against the budget instead.

#include <cstddef>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace engtest {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

inline long residentKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

inline size_t addressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * size_t(::sysconf(_SC_PAGESIZE));
}

// True when `body` returned true in the child, the child did not die, and its memory grew by
// less than `budgetMegabytes`.
inline bool withinMemory(size_t budgetMegabytes, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const long before = residentKilobytes();
    if (!kUnderAddressSanitizer) {
      const rlim_t limit = addressSpaceBytes() + budgetMegabytes * 1024 * 1024;
      const rlimit r{limit, limit};
      ::setrlimit(RLIMIT_AS, &r);
    }
    const bool ok = body();
    const bool small = size_t(residentKilobytes() - before) < budgetMegabytes * 1024;
    ::_exit(ok && small ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engtest
