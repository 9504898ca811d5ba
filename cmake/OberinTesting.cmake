# Helpers for registering tests, fuzz targets and benchmarks.

find_package(GTest REQUIRED)

# oberin_add_test(NAME src... [LIBS lib...] [LABELS label...])
# LABELS "core" marks Qt-free suites that also run under ASan/UBSan; "threads" marks suites
# that run under TSan.
function(oberin_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE oberin_core GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
    oberin_target_defaults(${name})
    # Discovered tests take one label value, so the labels are joined; `ctest -L` matches a
    # regular expression and still selects by each name.
    string(REPLACE ";" "," labels "${ARG_LABELS}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
endfunction()

# oberin_add_fuzz(NAME src... [CORPUS dir] [REPLAY dir...])
# With OBERIN_FUZZ the target is a libFuzzer program started on CORPUS; otherwise it is linked
# with a small driver that replays CORPUS and the REPLAY folders, so the target always compiles
# and its seeds run as a test. REPLAY holds inputs too large to mutate quickly (full-size
# files), kept as tests while the fuzzer starts from compact ones.
function(oberin_add_fuzz name)
    cmake_parse_arguments(ARG "" "CORPUS" "REPLAY" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE oberin_core)
    oberin_target_defaults(${name})
    if(OBERIN_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY OBERIN_FUZZ_TARGETS ${name})
        set_property(GLOBAL APPEND PROPERTY OBERIN_FUZZ_CORPORA "${ARG_CORPUS}")
    else()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz_replay_main.cpp)
        add_test(NAME ${name}_seeds COMMAND ${name} ${ARG_CORPUS} ${ARG_REPLAY})
        set_tests_properties(${name}_seeds PROPERTIES LABELS "core;fuzzseeds")
    endif()
endfunction()

# oberin_add_benchmark(NAME src... [LIBS lib...])
# Benchmarks are built with the normal build and registered as a quick smoke test
# (label "bench"); their figures are read by running the program itself.
function(oberin_add_benchmark name)
    if(NOT OBERIN_BUILD_BENCHMARKS OR OBERIN_SANITIZE OR OBERIN_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE oberin_core benchmark::benchmark ${ARG_LIBS})
    oberin_target_defaults(${name})
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.01)
    set_tests_properties(${name}_smoke PROPERTIES LABELS "bench")
endfunction()

# oberin_add_gui_test(NAME src... [LIBS lib...])
# A headless Qt Widgets suite: its main makes the QApplication (offscreen unless a platform is
# chosen) and sets up the skin before the tests run. Label "gui".
function(oberin_add_gui_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    oberin_add_test(${name} ${ARG_UNPARSED_ARGUMENTS}
        ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp
        ${PROJECT_SOURCE_DIR}/tests/support/language_scope.cpp
        LIBS ${ARG_LIBS} Qt6::Test LABELS gui)
    target_compile_definitions(${name} PRIVATE OBERIN_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
endfunction()
