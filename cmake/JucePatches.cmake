# JUCE 7.0.5 with the changes in patches/juce/ (README.md there says what and why). The configure
# copies each changed file of JUCE's into the build folder (patched-juce/, at its path below the
# modules folder), applies its patch to the copy and has the build compile the copy in place of
# JUCE's own; JUCE's installed files stay as they are. A JUCE whose file a patch no longer fits
# stops the configure, rather than building without the change.
find_program(HALVESSA_PATCH_EXECUTABLE patch REQUIRED)
set(HALVESSA_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/patched-juce")

# halvessa_patch_juce_file(file out_var): file is a path below JUCE's modules folder, changed by
# patches/juce/<its name>.patch; out_var names the changed copy. Beside the copy lies
# <copy>.original, JUCE's file with plain line ends, to make the patch again from.
function(halvessa_patch_juce_file file out_var)
    get_filename_component(name "${file}" NAME)
    set(original "${JUCE_MODULES_DIR}/${file}")
    set(patch_file "${CMAKE_SOURCE_DIR}/patches/juce/${name}.patch")
    set(patched "${HALVESSA_PATCHED_JUCE_DIR}/${file}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch_file}")

    # JUCE ships its files with CRLF line ends; the patches are plain text.
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${patched}.original" "${text}")

    execute_process(
        COMMAND "${HALVESSA_PATCH_EXECUTABLE}" --quiet --forward --fuzz=0 --no-backup-if-mismatch
                "--output=${patched}.new" "${patched}.original" "${patch_file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "patches/juce/${name}.patch does not apply to ${original}:\n${output}")
    endif()
    # Only a changed result touches the copy, so a configure alone rebuilds nothing.
    file(COPY_FILE "${patched}.new" "${patched}" ONLY_IF_DIFFERENT)
    set(${out_var} "${patched}" PARENT_SCOPE)
endfunction()

# halvessa_replace_juce_source(target old new): JUCE's module target has its users compile new
# where it listed old. new is compiled as JUCE's module sources are, alone: it defines what
# JUCE's headers read before they are included.
function(halvessa_replace_juce_source target old new)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(FIND sources "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "JucePatches: ${target} lists no ${old} to replace")
    endif()
    list(REMOVE_AT sources ${at})
    list(INSERT sources ${at} "${new}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES ${sources})
    set_source_files_properties(${new} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The X11 window code, in the product library. JUCE's module source includes its files by paths
# relative to itself: a copy of that source beside the changed files includes the changed ones,
# and finds the module's other files through the module's folder.
set(halvessa_gui_basics_changes native/x11/juce_linux_XWindowSystem.cpp native/juce_linux_Windowing.cpp)
set(halvessa_gui_basics_changed_copies)
foreach(change IN LISTS halvessa_gui_basics_changes)
    halvessa_patch_juce_file(juce_gui_basics/${change} copy)
    list(APPEND halvessa_gui_basics_changed_copies "${copy}")
endforeach()
set(halvessa_gui_basics_source "${HALVESSA_PATCHED_JUCE_DIR}/juce_gui_basics/juce_gui_basics.cpp")
# The copy names the changed files in its first line. The compiler cache remembers the files a
# compile included and hands out its object again while those are unchanged: a changed copy added
# since, found before JUCE's own file of that name, would go unnoticed and an object compiled
# without it would be used. Naming them makes the copy itself differ.
list(JOIN halvessa_gui_basics_changes " " halvessa_gui_basics_change_names)
file(READ "${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp" halvessa_gui_basics_text)
file(WRITE "${halvessa_gui_basics_source}.new"
     "// Built with the changed copies of: ${halvessa_gui_basics_change_names}\n${halvessa_gui_basics_text}")
file(COPY_FILE "${halvessa_gui_basics_source}.new" "${halvessa_gui_basics_source}" ONLY_IF_DIFFERENT)
halvessa_replace_juce_source(juce_gui_basics "${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp" "${halvessa_gui_basics_source}")
set_property(SOURCE "${halvessa_gui_basics_source}" APPEND PROPERTY INCLUDE_DIRECTORIES "${JUCE_MODULES_DIR}/juce_gui_basics")
# The build's own list of what the source included names JUCE's file until a changed copy first
# exists: named here, a copy added later compiles the module again.
set_property(SOURCE "${halvessa_gui_basics_source}" APPEND PROPERTY OBJECT_DEPENDS ${halvessa_gui_basics_changed_copies})

# The plug-in wrappers, each in its format's target. The VST3 wrapper includes its neighbours by
# paths relative to its own folder ("../utility/..."), which the wrapper's folder resolves.
if(TARGET Halvessa_VST3)
    halvessa_patch_juce_file(juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp halvessa_patched_vst3)
    halvessa_replace_juce_source(juce_audio_plugin_client_VST3
        "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
        "${halvessa_patched_vst3}")
    set_property(SOURCE "${halvessa_patched_vst3}"
        APPEND PROPERTY INCLUDE_DIRECTORIES "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3")
endif()
if(TARGET Halvessa_LV2)
    halvessa_patch_juce_file(juce_audio_plugin_client/LV2/juce_LV2_Client.cpp halvessa_patched_lv2)
    halvessa_replace_juce_source(juce_audio_plugin_client_LV2
        "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp"
        "${halvessa_patched_lv2}")
endif()
