# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread and std::mutex need) and runs what it builds under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VARNOCK_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VARNOCK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNOCK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNOCK_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Only the MinGW sysroot and the folders named in CMAKE_PREFIX_PATH (the libraries cross-built
# for this build), never the build machine's own headers and libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${VARNOCK_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program that needs the MinGW runtime DLLs exits with status 53 under Wine and says nothing.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(VARNOCK_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOCK_WINE})
