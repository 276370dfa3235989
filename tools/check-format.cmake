# Checks (MODE=check) or rewrites (MODE=fix) the project's C++ sources against .clang-format.
#   cmake -DCLANG_FORMAT=/usr/bin/clang-format-14 -DSOURCE_DIR=<repo> [-DMODE=fix] -P tools/check-format.cmake
# The version is pinned (the test packages name clang-format-14): another version formats some lines otherwise.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format-14 not found: install the test packages (tools/install-deps.sh).")
endif()
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)
# The include check's fixtures are data, kept exactly as they show a fault.
list(FILTER sources EXCLUDE REGEX "^${SOURCE_DIR}/tests/data/")
list(SORT sources)
if(MODE STREQUAL "fix")
  execute_process(COMMAND ${CLANG_FORMAT} -i ${sources} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE rc ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${out}")
    list(TRANSFORM lines REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "")
    list(REMOVE_DUPLICATES lines)
    list(JOIN lines "\n  " files)
    message(FATAL_ERROR "These files differ from .clang-format (cmake --build <build> --target format mends them):\n  ${files}")
  endif()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "clang-format failed (${rc})")
endif()
