# VORBEL_DICT_FILE: the offline dictionary, vorbel-dict.dat, compiled once
# by scripts/build-dict.sh from its pinned sources and kept outside the tree
# under a name that changes with the sources and the compiler (the script
# returns at once when that file is built already). The programs take it
# from beside themselves; the build puts it there.
message(STATUS "Offline dictionary: scripts/build-dict.sh")
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-dict.sh
    OUTPUT_VARIABLE dict_output RESULT_VARIABLE dict_result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT dict_result EQUAL 0)
    message(FATAL_ERROR "scripts/build-dict.sh failed (${dict_result})")
endif()
string(REGEX REPLACE ".*\n" "" VORBEL_DICT_FILE "${dict_output}")
# A changed compiler makes another file: configure again when it changes.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/scripts/build-dict.sh ${PROJECT_SOURCE_DIR}/scripts/compile_dict.py)
