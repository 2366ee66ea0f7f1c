# The header-only libraries both builds compile with, as targets: nlohmann_json::nlohmann_json and
# stb::stb (included as <stb/stb_image.h>). The browser build must not see the host's /usr/include as a
# whole (its C library headers are not emscripten's), so there each library gets a folder of its own
# holding a link to the host's copy.
if(NOT ROOM_RUNNER_WEB)
    find_package(nlohmann_json 3 REQUIRED)
    find_path(ROOM_RUNNER_STB_PARENT stb/stb_image.h REQUIRED)
    add_library(stb::stb INTERFACE IMPORTED)
    set_target_properties(stb::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ROOM_RUNNER_STB_PARENT})
    return()
endif()

set(rr_header_folder ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${rr_header_folder})
# rr_header_only(<target> <header under the host's include folder> <folder to link>)
function(rr_header_only target probe folder)
    find_path(rr_found_${folder} ${probe} PATHS /usr/include /usr/local/include NO_DEFAULT_PATH
        NO_CMAKE_FIND_ROOT_PATH)
    if(NOT rr_found_${folder})
        message(FATAL_ERROR "${probe} is missing on this machine; scripts/setup installs it")
    endif()
    file(CREATE_LINK ${rr_found_${folder}}/${folder} ${rr_header_folder}/${folder} SYMBOLIC)
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${rr_header_folder})
endfunction()

rr_header_only(nlohmann_json::nlohmann_json nlohmann/json.hpp nlohmann)
rr_header_only(stb::stb stb/stb_image.h stb)
