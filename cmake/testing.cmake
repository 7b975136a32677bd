# What the tests need beyond the library's own tools, each with the Debian package that brings it, so
# that a machine that lacks one is told what to install rather than which variable is unset.
set(TEMPERA_TEST_JARS /usr/share/java CACHE PATH "The folder that holds JUnit and the jars it needs")

function(require_for_tests variable what package)
  if(NOT ${variable})
    message(FATAL_ERROR "The tests need ${what}, which the Debian package ${package} brings. "
                        "Install it (apt-get install ${package}) or configure with "
                        "-DBUILD_TESTING=OFF.")
  endif()
endfunction()

# GTest::gtest_main.
macro(find_googletest)
  find_package(GTest)
  require_for_tests(GTest_FOUND GoogleTest libgtest-dev)
endmacro()

# The fuzzer's compiler, before CMake looks for it and reports it missing without its package.
if(TEMPERA_SANITIZE MATCHES fuzzer AND CMAKE_CXX_COMPILER STREQUAL "clang++")
  find_program(fuzzer_compiler clang++ NO_CACHE)
  require_for_tests(fuzzer_compiler "clang++ (the fuzzer's compiler)" clang)
endif()
