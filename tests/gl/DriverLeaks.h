#pragma once

namespace testing_support {

// Keeps the GL driver's libraries loaded until the process ends, so that the leak report at
// exit can name them (a driver unloaded by eglTerminate leaves nameless frames that no
// suppression can match). Call with a context current.
void keepGlDriverLoaded();

}  // namespace testing_support
