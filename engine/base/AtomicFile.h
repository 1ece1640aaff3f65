#pragma once
// Durable whole-file replacement and kept-aside copies, for small files that must never be
// seen half-written (the settings file).

#include <functional>
#include <string>

namespace eng {

// Replaces `path` with `contents`: a temporary file of a name no other writer uses, written,
// synced and closed (each step checked), renamed over `path`, and the directory synced so the
// rename itself survives a power cut. On failure returns false with the step and reason in
// `error`, and `path` is untouched. `beforeRename`, if set, runs just before the rename;
// returning false stops there as if the process had died (the temporary file stays, `error`
// is empty).
bool replaceFileAtomically(const std::string& path, const std::string& contents, std::string& error,
                           const std::function<bool()>& beforeRename = {});

// Removes the temporary files that replaceFileAtomically left for `path` in processes that
// died mid-write (their process id no longer runs). Another live writer's file is left alone.
void removeStaleTemporaries(const std::string& path);

// Links (or, where the file system has no hard links, copies) `path` under the first free name
// of `path + suffix`, `path + suffix + "-2"`, … so that an earlier copy is never overwritten.
// Returns the name used, or "" (with `error`).
std::string keepCopyAside(const std::string& path, const std::string& suffix, std::string& error);

}  // namespace eng
