#pragma once
// Plays a checked script on the headless driver.

#include <functional>

#include "desktop/Script.h"
#include "engine/runtime/HeadlessDriver.h"

namespace frontend {

// Runs every command in order; stops early when `stop` answers true (the game asked to exit).
// Returns false if a screenshot could not be written.
bool runScript(const Script& script, eng::HeadlessDriver& driver, const std::function<bool()>& stop);

}  // namespace frontend
