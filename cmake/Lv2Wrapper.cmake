# JUCE 7.0.5's LV2 wrapper with the change in patches/juce/ (README.md there says what and why).
# The configure copies JUCE's file into the build folder, applies the patch to the copy and has
# the LV2 target build the copy in place of JUCE's own. A JUCE whose file the patch no longer
# fits stops the configure, rather than building a wrapper without the change.
set(lv2_client_original "${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
set(lv2_client_patch "${CMAKE_SOURCE_DIR}/patches/juce/juce_LV2_Client.cpp.patch")
set(lv2_client_folder "${CMAKE_BINARY_DIR}/patched-juce")
set(lv2_client_patched "${lv2_client_folder}/juce_LV2_Client.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${lv2_client_original}" "${lv2_client_patch}")

# JUCE ships the file with CRLF line ends; the patch is plain text.
file(READ "${lv2_client_original}" lv2_client_text)
string(REPLACE "\r\n" "\n" lv2_client_text "${lv2_client_text}")
file(WRITE "${lv2_client_folder}/juce_LV2_Client.original.cpp" "${lv2_client_text}")

find_program(HALVESSA_PATCH_EXECUTABLE patch REQUIRED)
execute_process(
    COMMAND "${HALVESSA_PATCH_EXECUTABLE}" --quiet --forward --fuzz=0 --no-backup-if-mismatch
            "--output=${lv2_client_patched}.new" "${lv2_client_folder}/juce_LV2_Client.original.cpp" "${lv2_client_patch}"
    RESULT_VARIABLE lv2_client_result
    OUTPUT_VARIABLE lv2_client_output
    ERROR_VARIABLE lv2_client_output)
if(NOT lv2_client_result EQUAL 0)
    message(FATAL_ERROR "patches/juce/juce_LV2_Client.cpp.patch does not apply to ${lv2_client_original}:\n${lv2_client_output}")
endif()
# Only a changed result touches the copy, so a configure alone rebuilds nothing.
file(COPY_FILE "${lv2_client_patched}.new" "${lv2_client_patched}" ONLY_IF_DIFFERENT)

get_target_property(lv2_client_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
list(TRANSFORM lv2_client_sources REPLACE ".*/juce_audio_plugin_client_LV2\\.cpp$" "${lv2_client_patched}")
if(NOT lv2_client_patched IN_LIST lv2_client_sources)
    message(FATAL_ERROR "Lv2Wrapper: JUCE's LV2 target lists no juce_audio_plugin_client_LV2.cpp to replace")
endif()
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES ${lv2_client_sources})
