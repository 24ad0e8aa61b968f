# Cross build for 64-bit Windows with Debian's MinGW-w64 (the mingw-wine and
# windows-qt presets). The mingw-wine preset runs test programs under Wine
# through CMAKE_CROSSCOMPILING_EMULATOR (tests/wine_run_retry_unstarted.sh,
# around scripts/wine_run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OSTREL_MINGW_TRIPLET x86_64-w64-mingw32)
# The -posix compilers: the default (win32 threads) ones lack std::mutex and
# std::thread, which GoogleTest needs.
set(CMAKE_C_COMPILER ${OSTREL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSTREL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTREL_MINGW_TRIPLET}-windres)

# Libraries and packages come from the MinGW sysroot and from prefixes the
# caller adds (e.g. a cross-built GoogleTest); tools from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${OSTREL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static, so a program runs without any MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
