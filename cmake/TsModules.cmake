# SPDX-License-Identifier: MIT
# Helpers that keep the build files short: a module is every .cpp under a folder, globbed, so
# adding a source file never needs a build-file edit.

function(ts_apply_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Wnon-virtual-dtor
                                           -Woverloaded-virtual)
  if(TS_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TS_SANITIZE)
  add_compile_options(-fsanitize=${TS_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TS_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND TS_SANITIZE MATCHES "undefined")
    # Clang 14 cannot emit UBSan's function-type check for some coroutines ("Cannot represent
    # a difference across sections"); the check guards calls through mistyped function
    # pointers, which this C++ code makes none of.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# ts_add_module(<target> DIRS <folders relative to src/> [DEPS <targets>...])
function(ts_add_module target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    ts_apply_options(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
