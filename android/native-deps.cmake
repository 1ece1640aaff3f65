# Included by the top-level project when the NDK builds it: points CMake and pkg-config at the
# Android builds of the game's libraries for the ABI being built.
if(ANDROID AND TARNWICK_NATIVE_DEPS)
  set(prefix ${TARNWICK_NATIVE_DEPS}/${ANDROID_ABI})
  if(NOT IS_DIRECTORY ${prefix})
    message(FATAL_ERROR "No native libraries for ${ANDROID_ABI} in ${prefix}: see android/README.md")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
  list(APPEND CMAKE_PREFIX_PATH ${prefix})
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/lib/pkgconfig:${prefix}/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
