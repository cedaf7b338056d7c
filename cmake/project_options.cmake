# Compiler settings for the project's own targets: warnings are errors, sanitizers on request.

set(PARKING_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
# g++ 12 reports false overlaps, overflows and out-of-bounds copies inside std::string at -O2
# and above (its bugs 105651, 106199 and 105329), for instance in tests that build strings in a
# loop at -O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND PARKING_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()

if(PARKING_SANITIZE STREQUAL "address")
  set(PARKING_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_definitions(PARKING_ASAN=1)
elseif(PARKING_SANITIZE STREQUAL "thread")
  set(PARKING_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_definitions(PARKING_TSAN=1)
else()
  set(PARKING_SANITIZER_FLAGS "")
endif()

# Coverage for libFuzzer: the engine's folders and fuzz/ add it to their objects (see
# parking_fuzz_coverage); only the fuzz targets link libFuzzer's main.
if(PARKING_FUZZ)
  add_compile_definitions(PARKING_FUZZ=1)
endif()

if(PARKING_SANITIZER_FLAGS)
  add_compile_options(${PARKING_SANITIZER_FLAGS})
  add_link_options(${PARKING_SANITIZER_FLAGS})
  # With UndefinedBehaviorSanitizer's checks, -O2 -g makes g++ three to four times slower than
  # -Og -g1 (a test file: 21 s against 6 s), and the suite runs no slower for it. Sanitizer
  # reports need line tables only (-g1).
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-Og -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-Og -g1 -DNDEBUG")
endif()

# Instruments the objects of the calling folder for libFuzzer's coverage. The game's folders stay
# without: clang 14 cannot emit coverage for some of their coroutines ("Cannot represent a
# difference across sections"); they still run under ASan and UBSan.
macro(parking_fuzz_coverage)
  if(PARKING_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endmacro()

# Applies the project's warning settings and include root to one of our own targets.
function(parking_target_defaults target)
  target_compile_options(${target} PRIVATE ${PARKING_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# parking_add_library(name SOURCES a.cpp b.cpp ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(parking_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  parking_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# parking_add_test(name SOURCES ... LIBS ... [LABELS ...] [ENV ...] [RESOURCE_LOCK name])
# One GoogleTest executable; each test case becomes one CTest test.
function(parking_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  parking_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} parking_test_support GTest::gmock GTest::gtest GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM parking_test_support)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENV)
    list(APPEND props ENVIRONMENT "${ARG_ENV}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if("threaded" IN_LIST ARG_LABELS)
    add_dependencies(parking_threaded_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES ${props})
endfunction()
