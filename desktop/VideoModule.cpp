/*
 * Finds the video module at run time, loads it and calls its entry point to make the sink.
 * Candidate paths are tried in order, and the first entry point found is kept for later calls.
 * Reasons from files that exist but cannot be used are gathered for the error text.
 */
#include "desktop/VideoSink.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace frontend {
namespace {

using OpenVideo = VideoSink* (*)(const std::string&, const VideoSettings&, std::string*);

// Where the module may be: installed beside the game (relative to the binary), else where
// this build wrote it.
std::vector<std::string> moduleCandidates() {
  std::vector<std::string> candidates;
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back((executable.parent_path() / TARNWICK_VIDEO_MODULE_INSTALLED).lexically_normal().string());
  candidates.push_back(TARNWICK_VIDEO_MODULE_BUILT);
  return candidates;
}

OpenVideo loadModule(std::string* error) {
  static OpenVideo open = nullptr;  // the module stays loaded for the rest of the run
  if (open) return open;
  std::string reasons;
  for (const std::string& path : moduleCandidates()) {
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    // RTLD_NOW makes unresolved symbols fail here, where the next candidate can still be tried,
    // and not at a later call. RTLD_LOCAL keeps the module's symbols from resolving references in
    // libraries loaded afterwards.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      reasons += std::string(reasons.empty() ? "" : "; ") + dlerror();
      continue;
    }
    // The cast is not checked, so the module's function must match the OpenVideo signature
    // exactly.
    if (auto entry = reinterpret_cast<OpenVideo>(dlsym(module, "tarnwickOpenVideo"))) return open = entry;
    reasons += (reasons.empty() ? "" : "; ") + path + " has no video entry point";
    dlclose(module);
  }
  if (error) *error = "the video module is not installed" + (reasons.empty() ? std::string() : " (" + reasons + ")");
  return nullptr;
}

}  // namespace

std::unique_ptr<VideoSink> openVideo(const std::string& path, const VideoSettings& settings, std::string* error) {
  OpenVideo open = loadModule(error);
  if (!open) return nullptr;
  return std::unique_ptr<VideoSink>(open(path, settings, error));
}

}  // namespace frontend
