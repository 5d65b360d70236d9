# Windows x86-64 programs from clang with Debian's mingw-w64 (its headers,
# import libraries and the posix thread model's libstdc++, which std::thread
# needs), linked by lld. Not mingw-w64's g++: it emulates thread-local
# storage, every access a call through pthread_once and TlsGetValue, and the
# search's position and tables are thread-local; clang gives them the .tls
# section that Windows itself sets up for each thread. (libstdc++'s own
# thread-local variables stay emulated, out of clang's reach: std::call_once,
# which reads two of them inline, would not link.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingwTarget x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${mingwTarget})
set(CMAKE_AR llvm-ar)
set(CMAKE_RANLIB llvm-ranlib)
# Clang does not find the GCC runtime in Debian's folder for it (named
# 12-posix, not by a bare version): the g++ of the same thread model names it.
execute_process(COMMAND ${mingwTarget}-g++-posix -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(gccDir ${libgcc} DIRECTORY)
set(CMAKE_SYSROOT /usr/${mingwTarget})
set(cxxHeaders "")
foreach(dir ${gccDir}/include/c++ ${gccDir}/include/c++/${mingwTarget} ${gccDir}/include/c++/backward)
  string(APPEND cxxHeaders " -stdlib++-isystem ${dir}")
endforeach()
set(CMAKE_CXX_FLAGS_INIT ${cxxHeaders})
# -pthread links winpthreads after libstdc++, which calls it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gccDir} -pthread")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
