/*
 * Replaces a whole file by writing a temporary file beside it and renaming that over the target,
 * so a reader opens either the old contents or the new. The temporary's name carries the writer's
 * process id, which removeStaleTemporaries() parses back, so the two must agree on the format.
 * Errors travel in errno until fail() turns them into text, which is why cleanup steps save and
 * restore it. keepCopyAside() is a separate job that shares the helpers.
 */
#include "engine/base/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

namespace eng {
namespace {

bool writeAll(int fd, const std::string& data) {
  // write() may take fewer bytes than offered, so the loop goes on from done. A call interrupted
  // by a signal before writing anything is simply repeated.
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied for the message.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  // "a/b.cfg" gives "a", "/b.cfg" gives "/" and "b.cfg" gives ".".
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Two running copies of the game, or two stores in one process, never share a temporary file.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Reads errno, so call it before anything else that may change it.
bool fail(std::string& error, const char* step, const std::string& name) {
  error = std::string("cannot ") + step + " " + name + ": " + std::strerror(errno);
  return false;
}

bool syncDirectory(const std::string& directory, std::string& error) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(error, "open directory", directory);
  const bool synced = ::fsync(fd) == 0;
  // close() may overwrite errno, so the error of a failed sync is kept and put back.
  const int syncErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced) errno = syncErrno;
  if (!synced || !closed) return fail(error, "sync directory", directory);
  return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const std::string& contents, std::string& error,
                           const std::function<bool()>& beforeRename) {
  const std::string tmp = temporaryName(path);
  // O_EXCL makes a name clash fail here instead of overwriting another file.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, "create", tmp);
  // Names the first step that failed, or stays null. The descriptor is closed either way, and a
  // close error counts only when nothing failed before it.
  const char* step = nullptr;
  if (!writeAll(fd, contents)) step = "write";
  else if (::fsync(fd) != 0) step = "sync";
  const int stepErrno = errno;
  if (::close(fd) != 0 && !step) step = "close";
  else if (step) errno = stepErrno;
  if (step) {
    fail(error, step, tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (beforeRename && !beforeRename()) {
    error.clear();
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    fail(error, "replace", path);
    ::unlink(tmp.c_str());
    return false;
  }
  return syncDirectory(directoryOf(path), error);
}

void removeStaleTemporaries(const std::string& path) {
  const std::string directory = directoryOf(path);
  // Without a slash, npos + 1 wraps to 0 and the whole path is the file name.
  const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp-";
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // strtol stops at the '-' before the counter: "a.cfg.tmp-812-3" gives 812.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 only tests whether the process exists. Only ESRCH means it is gone; a process of
    // another user fails with EPERM and keeps its file.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)) ::unlink((directory + "/" + name).c_str());
  }
  ::closedir(dir);
}

namespace {
// For file systems without hard links: the bytes copied into a file that did not exist.
bool copyToNewFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // An existing target fails with EEXIST, which keepCopyAside() takes as a cue to try the next
  // name.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const int openErrno = errno;
    ::close(in);
    errno = openErrno;
    return false;
  }
  std::string bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(in, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
  // n is 0 at the end of the file and negative after a read error, so a partly read source is not
  // accepted.
  const bool ok = n == 0 && writeAll(out, bytes) && ::fsync(out) == 0;
  ::close(in);
  if (::close(out) != 0 || !ok) {
    ::unlink(to.c_str());
    // A leftover errno of EEXIST would read as a taken name, so the caller gets EIO.
    errno = EIO;
    return false;
  }
  return true;
}
}  // namespace

std::string keepCopyAside(const std::string& path, const std::string& suffix, std::string& error) {
  for (int n = 1; n <= 1000; ++n) {
    // With suffix ".bad", "a.cfg" is tried as "a.cfg.bad", then "a.cfg.bad-2", up to "-1000".
    // link() fails on a taken name, so no separate check is needed.
    const std::string aside = path + suffix + (n == 1 ? "" : "-" + std::to_string(n));
    if (::link(path.c_str(), aside.c_str()) == 0) return aside;
    if (errno == EEXIST) continue;
    if (copyToNewFile(path, aside)) return aside;
    if (errno == EEXIST) continue;
    fail(error, "keep a copy of", path);
    return {};
  }
  error = "cannot keep a copy of " + path + ": too many copies kept already";
  return {};
}

}  // namespace eng
