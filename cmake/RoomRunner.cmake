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
