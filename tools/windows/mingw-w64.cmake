# Debian 12 host -> Windows x86_64 with MinGW-w64 (posix threads, for std::thread and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVEL_MINGW}-windres)
set(CMAKE_AR /usr/bin/${TARVEL_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${TARVEL_MINGW}-ranlib CACHE FILEPATH "")
set(PKG_CONFIG_EXECUTABLE ${TARVEL_MINGW}-pkg-config CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the cross-built dependencies
# (-DTARVEL_WIN_DEPS=<prefix>), never from the host; programs (moc, rcc) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVEL_MINGW})
if(TARVEL_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TARVEL_WIN_DEPS}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVEL_WIN_DEPS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
