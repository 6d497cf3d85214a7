# Compiler policy: clang 19 only. g++ 12 frees a coroutine temporary twice in
# lines as plain as `co_await Until([text] { ... })`, so it is refused.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR
    "Tercet needs clang 19 or newer (found ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}). "
    "g++ 12 miscompiles coroutine temporaries (a double free under AddressSanitizer). "
    "Use the CMake presets, which select clang++-19.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(
  -Wall -Wextra -Werror -Wno-unused-parameter
  # libstdc++ 12's std::stable_sort uses a deprecated helper.
  -Wno-deprecated-declarations
  -ffp-contract=off
  -fno-omit-frame-pointer)
# Every test links every layer whole; compressed debug sections keep a
# build's binaries to a fraction of their size.
add_link_options(-fuse-ld=lld -Wl,--compress-debug-sections=zlib)
if(NOT TERCET_SANITIZE)
  # Debug information stays in one .dwo beside each object instead of being
  # copied into every test binary that links it.
  add_compile_options(-gsplit-dwarf)
endif()

if(TERCET_SANITIZE)
  # Coverage for the fuzz targets (tests/fuzz) costs the other tests little.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined)
  # Line tables are all a sanitizer report needs; full debug information made
  # each instrumented test binary over 250 MB.
  add_compile_options(-gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(TERCET_SANITIZE=1)
endif()

if(TERCET_TSAN)
  if(TERCET_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot be combined; use the asan or the tsan preset.")
  endif()
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
