# The Japanese texts are kept readable in UTF-8 in text/texts.txt and turned into a header of
# Shift-JIS (code page 932) byte strings at build time, with iconv. This works for any compiler,
# unlike -fexec-charset=CP932, which clang does not accept.
find_program(ICONV_EXECUTABLE iconv REQUIRED)
set(ZORVEL_TEXTS_SOURCE "${CMAKE_SOURCE_DIR}/text/texts.txt")
set(ZORVEL_TEXTS_DIR "${CMAKE_BINARY_DIR}/generated")
set(ZORVEL_TEXTS_HEADER "${ZORVEL_TEXTS_DIR}/texts_cp932.h")
# The same texts as UTF-16, for the tests only: what a message must show, made without the code
# under test. Kept in a folder of their own, which only the tests see.
set(ZORVEL_TEST_TEXTS_DIR "${CMAKE_BINARY_DIR}/generated-tests")
set(ZORVEL_TEST_TEXTS_HEADER "${ZORVEL_TEST_TEXTS_DIR}/texts_utf16.h")
add_custom_command(
  OUTPUT "${ZORVEL_TEXTS_HEADER}" "${ZORVEL_TEST_TEXTS_HEADER}"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${ZORVEL_TEXTS_SOURCE}" "-DOUTPUT=${ZORVEL_TEXTS_HEADER}"
          "-DUTF16_OUTPUT=${ZORVEL_TEST_TEXTS_HEADER}"
          "-DICONV=${ICONV_EXECUTABLE}" -P "${CMAKE_SOURCE_DIR}/cmake/EmbedTexts.cmake"
  DEPENDS "${ZORVEL_TEXTS_SOURCE}" "${CMAKE_SOURCE_DIR}/cmake/EmbedTexts.cmake"
  COMMENT "Converting the Japanese texts to code page 932"
  VERBATIM)
add_custom_target(zorvel_texts_header DEPENDS "${ZORVEL_TEXTS_HEADER}")
add_library(zorvel_texts INTERFACE)
add_dependencies(zorvel_texts zorvel_texts_header)
target_include_directories(zorvel_texts INTERFACE "${ZORVEL_TEXTS_DIR}")
add_library(zorvel_test_texts INTERFACE)
target_link_libraries(zorvel_test_texts INTERFACE zorvel_texts)
target_include_directories(zorvel_test_texts INTERFACE "${ZORVEL_TEST_TEXTS_DIR}")
