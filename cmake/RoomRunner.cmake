# Helpers that keep the per-folder CMakeLists short: one library target per folder, one test binary per
# test folder.
include(GoogleTest)

# rr_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Headers are included from the repository root: #include "engine/math/vector3.h".
function(rr_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# rr_test(<target> SOURCES ... DEPS ...): a GoogleTest binary whose cases CTest lists one by one.
function(rr_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Files the tests write go to a scratch folder of the build, never the system's temporary folder.
    target_compile_definitions(${target} PRIVATE ROOM_RUNNER_TEST_SCRATCH="${CMAKE_BINARY_DIR}/test-scratch")
    # Caches the tests' libraries keep (the GL driver's compiled shaders) stay in the build folder.
    set(cache ${CMAKE_BINARY_DIR}/test-cache)
    file(MAKE_DIRECTORY ${cache})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "ROOM_RUNNER_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   ENVIRONMENT_MODIFICATION "XDG_CACHE_HOME=set:${cache}")
endfunction()

# rr_fuzzer(<name> SOURCES ... DEPS ... [DICT file] [MAX_LEN bytes]): the libFuzzer harness fuzz_<name> in
# <build>/fuzz/, fed from the corpus/ folder beside its CMakeLists.txt, with two tests: fuzz.<name>.corpus
# runs every corpus file once (whole, whatever its length), fuzz.<name>.bounded fuzzes from the corpus for
# FUZZ_BOUNDED_SECONDS with inputs of at most MAX_LEN bytes (default 65536). What the fuzzing finds (new
# inputs, reproducers) goes to <build>/fuzz-scratch/<name>/, never into the checked-in corpus.
set(FUZZ_BOUNDED_SECONDS 20 CACHE STRING "Seconds of fuzzing per harness in the bounded tests")
set(FUZZ_RSS_LIMIT_MB 2048 CACHE STRING "Memory one fuzzed input may take")
set(FUZZ_INPUT_TIMEOUT 10 CACHE STRING "Seconds one fuzzed input may take")
function(rr_fuzzer name)
    cmake_parse_arguments(ARG "" "DICT;MAX_LEN" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_MAX_LEN)
        set(ARG_MAX_LEN 65536)
    endif()
    set(target fuzz_${name})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${target})
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    set(scratch ${CMAKE_BINARY_DIR}/fuzz-scratch/${name})
    file(MAKE_DIRECTORY ${scratch}/found)
    set(limits -rss_limit_mb=${FUZZ_RSS_LIMIT_MB} -timeout=${FUZZ_INPUT_TIMEOUT} -artifact_prefix=${scratch}/)
    set(options -max_len=${ARG_MAX_LEN})
    if(ARG_DICT)
        list(APPEND options -dict=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
    endif()
    # Files named one by one are run whole; a folder would cut them to the longest input fuzzing makes.
    add_test(NAME fuzz.${name}.corpus
        COMMAND sh -c "exec \"$0\" \"$@\" \"${corpus}\"/*" $<TARGET_FILE:${target}> ${limits}
        WORKING_DIRECTORY ${scratch})
    # The first folder receives the new inputs; the corpus is only read.
    add_test(NAME fuzz.${name}.bounded
        COMMAND ${target} ${limits} ${options} -max_total_time=${FUZZ_BOUNDED_SECONDS} -print_final_stats=1
            ${scratch}/found ${corpus}
        WORKING_DIRECTORY ${scratch})
    math(EXPR deadline "${FUZZ_BOUNDED_SECONDS} * 3 + 60")
    set_tests_properties(fuzz.${name}.corpus fuzz.${name}.bounded PROPERTIES LABELS fuzz)
    set_tests_properties(fuzz.${name}.bounded PROPERTIES TIMEOUT ${deadline})
    # For scripts/fuzz (tests/fuzz/CMakeLists.txt starts the list): name, program, corpus, options.
    list(JOIN options " " options)
    file(APPEND ${ROOM_RUNNER_FUZZ_LIST} "${name}\t${CMAKE_BINARY_DIR}/fuzz/${target}\t${corpus}\t${options}\n")
endfunction()
