#include "desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

std::string getEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void restoreEnv(const char* name, const std::string& value) {
  if (value.empty()) unsetenv(name);
  else setenv(name, value.c_str(), 1);
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // Xvfb picks a free display itself and writes its number to the descriptor.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(fds[0]);
    error_ = "Xvfb is not installed (tools/deps.sh installs it)";
    return;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  name_ = ":" + number;
  savedDisplay_ = getEnv("DISPLAY");
  savedWayland_ = getEnv("WAYLAND_DISPLAY");
  savedDriver_ = getEnv("SDL_VIDEODRIVER");
  savedRenderer_ = getEnv("SDL_RENDER_DRIVER");
  savedAcceleration_ = getEnv("SDL_FRAMEBUFFER_ACCELERATION");
  setenv("DISPLAY", name_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
#ifdef __SANITIZE_ADDRESS__
  // The software GL driver leaks when SDL unloads it, beyond any suppression (the library is
  // gone by the time leaks are reported); sanitizer builds draw without GL instead. The
  // framebuffer the tests compare is the director's either way.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!name_.empty()) {
    restoreEnv("DISPLAY", savedDisplay_);
    restoreEnv("WAYLAND_DISPLAY", savedWayland_);
    restoreEnv("SDL_VIDEODRIVER", savedDriver_);
    restoreEnv("SDL_RENDER_DRIVER", savedRenderer_);
    restoreEnv("SDL_FRAMEBUFFER_ACCELERATION", savedAcceleration_);
  }
}

}  // namespace testing_support
