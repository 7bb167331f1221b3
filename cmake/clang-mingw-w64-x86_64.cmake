# Cross-compiles 64-bit Windows binaries on Debian with clang and lld, against
# the headers and libraries of mingw-w64 (posix threads), the same ones the
# GCC build uses.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET   ${MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_TRIPLE})
set(CMAKE_SYSROOT /usr/${MINGW_TRIPLE})

# LLVM's archiver and resource compiler, from clang's own installation.
function(clavonet_llvm_tool variable tool)
  execute_process(COMMAND clang -print-prog-name=${tool} OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${variable} ${path} CACHE FILEPATH "")
endfunction()
clavonet_llvm_tool(CMAKE_AR llvm-ar)
clavonet_llvm_tool(CMAKE_RANLIB llvm-ranlib)
clavonet_llvm_tool(CMAKE_RC_COMPILER llvm-windres)

# clang 14 does not find the folder of Debian's mingw-w64 GCC (such as
# /usr/lib/gcc/x86_64-w64-mingw32/12-posix): libstdc++'s headers and the
# GCC libraries are taken from there.
execute_process(COMMAND ${MINGW_TRIPLE}-g++-posix -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_dir ${libgcc} DIRECTORY)
set(CMAKE_CXX_FLAGS_INIT "-isystem ${gcc_dir}/include/c++ -isystem ${gcc_dir}/include/c++/${MINGW_TRIPLE} -isystem ${gcc_dir}/include/c++/backward")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -pthread -L${gcc_dir}")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
