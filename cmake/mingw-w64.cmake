# Cross build for Windows x86-64 from Debian with the MinGW-w64 compilers (posix
# threads, for std::thread and std::mutex). The runtime libraries are linked
# statically so the executables start under wine, or on a bare Windows, with no DLL
# beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triplo x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplo}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplo}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplo}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_triplo})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(QUELTRA_WINE NAMES wine64 wine)
if(QUELTRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELTRA_WINE})
endif()
