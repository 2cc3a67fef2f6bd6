# vorbel_json: the header-only JSON library from Debian (nlohmann-json3-dev).
# Natively its package configuration is used. The Windows cross-build may not
# put the system's /usr/include on its path (it holds glibc's headers), so the
# library's own folder is copied into the build tree and used from there.
if(NOT WIN32)
    find_package(nlohmann_json 3.9 REQUIRED)
    add_library(vorbel_json INTERFACE)
    target_link_libraries(vorbel_json INTERFACE nlohmann_json::nlohmann_json)
    return()
endif()

find_path(VORBEL_JSON_HEADER_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VORBEL_JSON_HEADER_DIR)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/setup.sh does)")
endif()
set(vorbel_json_copy ${CMAKE_BINARY_DIR}/json_include)
file(COPY ${VORBEL_JSON_HEADER_DIR}/nlohmann DESTINATION ${vorbel_json_copy})
add_library(vorbel_json INTERFACE)
target_include_directories(vorbel_json SYSTEM INTERFACE ${vorbel_json_copy})
