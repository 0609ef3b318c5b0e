# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads,
# which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LANTERN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LANTERN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LANTERN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LANTERN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${LANTERN_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${LANTERN_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and the prefixes given in
# CMAKE_PREFIX_PATH (the Windows Qt, the cross-built GoogleTest); programs
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${LANTERN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs the build runs (lantern-qbn making the sample quest) run under
# Wine, in a prefix of their own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine.sh)

# The prefixes given (the Windows Qt, GoogleTest) are searched as they are.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
