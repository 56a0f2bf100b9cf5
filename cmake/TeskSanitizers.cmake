# Sanitizer and fuzzing builds (CMakePresets.json holds them ready; scripts/test
# runs the first, scripts/fuzz the fuzzing).
#
#   TESK_SANITIZE       sanitizers for the whole build: "address,undefined"
#                       (AddressSanitizer with UndefinedBehaviorSanitizer) or
#                       "thread" (ThreadSanitizer); empty: none
#   TESK_FUZZ           the fuzz targets of tests/fuzz as libFuzzer programs
#                       (clang), with coverage for the whole build
#   TESK_FUZZ_SECONDS   how long ctest runs each fuzz target
#
# TESK_TEST_ENVIRONMENT holds the sanitizers' options for the tests; the
# suppressions (cmake/sanitizers/*.supp) name only reports inside Qt.
set(TESK_SANITIZE "" CACHE STRING "Sanitizers for the whole build: address,undefined or thread")
option(TESK_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)
set(TESK_FUZZ_SECONDS 20 CACHE STRING "Seconds ctest runs each fuzz target")
set(TESK_TEST_ENVIRONMENT "")

if(TESK_SANITIZE)
  add_compile_options(-fsanitize=${TESK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TESK_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The runtime as a shared library, as g++ links it: the shared libraries
    # (linked with --no-undefined) and the plug-ins then find it, and the
    # programs find it through their run path.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
      OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(runtime_dir "${runtime}" DIRECTORY)
    add_compile_options(-shared-libsan)
    # Line tables are all a report's stack needs; the full debug information
    # made the sanitizer build the slowest step of scripts/test.
    add_compile_options(-gline-tables-only)
    add_link_options(-shared-libsan "LINKER:-rpath,${runtime_dir}")
  endif()
  set(supp ${CMAKE_SOURCE_DIR}/cmake/sanitizers)
  # verify_asan_link_order=0: the fault tests preload their library ahead
  # of the sanitizer's runtime.
  list(APPEND TESK_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:fast_unwind_on_malloc=0:detect_stack_use_after_return=0"
    "LSAN_OPTIONS=suppressions=${supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${supp}/ubsan.supp"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${supp}/tsan.supp")
endif()

if(TESK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESK_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
