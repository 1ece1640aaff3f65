// Mesa's software GL keeps per-process allocations (shader compiler and LLVM state, driver
// tables) that it never frees, by design; LeakSanitizer would report them at exit. Only the
// driver's own libraries are excused. Consulted only in sanitizer builds.
#include "gl/DriverLeaks.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:/dri/\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libglapi.so\n";
}

namespace testing_support {

void keepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libLLVM") ||
                     std::strstr(name, "libEGL_mesa") || std::strstr(name, "libglapi")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // never closed, on purpose
        return 0;
      },
      nullptr);
}

}  // namespace testing_support
