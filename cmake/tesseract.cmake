# vorbel::tesseract: the Tesseract text recognizer with Leptonica.
# Linux: Debian's libtesseract-dev. Windows: static MinGW-w64 builds of the
# same versions, made once by scripts/build-ocr-libs.sh and kept outside the
# tree; VORBEL_OCR_PREFIX names them, and is found by running the script
# (which returns at once when they are built already).
if(WIN32)
    set(VORBEL_OCR_PREFIX "" CACHE PATH "Static MinGW-w64 Leptonica and Tesseract (scripts/build-ocr-libs.sh)")
    if(NOT VORBEL_OCR_PREFIX OR NOT EXISTS "${VORBEL_OCR_PREFIX}/.complete")
        message(STATUS "Static Tesseract: scripts/build-ocr-libs.sh (a long build the first time)")
        execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-ocr-libs.sh
            OUTPUT_VARIABLE ocr_output RESULT_VARIABLE ocr_result OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT ocr_result EQUAL 0)
            message(FATAL_ERROR "scripts/build-ocr-libs.sh failed (${ocr_result})")
        endif()
        string(REGEX REPLACE ".*\n" "" ocr_prefix "${ocr_output}")
        set(VORBEL_OCR_PREFIX "${ocr_prefix}" CACHE PATH "" FORCE)
    endif()
    file(GLOB tesseract_archive "${VORBEL_OCR_PREFIX}/lib/libtesseract*.a")
    file(GLOB leptonica_archive "${VORBEL_OCR_PREFIX}/lib/libleptonica*.a")
    if(NOT tesseract_archive OR NOT leptonica_archive)
        message(FATAL_ERROR "No static Tesseract or Leptonica in ${VORBEL_OCR_PREFIX}")
    endif()
    add_library(vorbel_tesseract_libs INTERFACE)
    target_include_directories(vorbel_tesseract_libs SYSTEM INTERFACE "${VORBEL_OCR_PREFIX}/include")
    target_link_libraries(vorbel_tesseract_libs INTERFACE ${tesseract_archive} ${leptonica_archive} ws2_32)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
    add_library(vorbel_tesseract_libs INTERFACE)
    target_link_libraries(vorbel_tesseract_libs INTERFACE PkgConfig::TESSERACT)
endif()
add_library(vorbel::tesseract ALIAS vorbel_tesseract_libs)

# The model, as Debian's tesseract-ocr-eng installs it.
set(VORBEL_MODEL_FILE "/usr/share/tesseract-ocr/5/tessdata/eng.traineddata" CACHE FILEPATH
    "The English model of the offline recognizer")
