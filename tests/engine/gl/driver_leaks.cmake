# Under the sanitizers, points the leak checker of a test binary's cases at driver_leaks.supp (the binary
# keeps the driver loaded with PinLoadedLibraries, so that reports can name it).
set(RR_DRIVER_LEAKS_FILE ${CMAKE_CURRENT_LIST_DIR}/driver_leaks.supp)

function(rr_driver_leak_suppressions target)
    if(NOT ROOM_RUNNER_SANITIZE)
        return()
    endif()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_leak_environment.cmake)
    file(WRITE ${script}
        "if(DEFINED ${target}_TESTS)\n"
        "    set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT\n"
        "        \"ROOM_RUNNER_SOURCE_DIR=${PROJECT_SOURCE_DIR};"
        "LSAN_OPTIONS=suppressions=${RR_DRIVER_LEAKS_FILE}:print_suppressions=0\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
