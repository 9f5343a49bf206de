# Compiler launcher and sanitizer flags shared by every target.

# ccache, set up so that a clone in any folder hits what a build in another folder left
# (cmake/ccache-launcher.sh: how, and what it allows which compiles). Nobody has to export
# anything; CCACHE_DIR and ccache's other settings apply.
find_program(HALVESSA_CCACHE ccache)
if(HALVESSA_CCACHE)
    set(halvessa_launcher ${CMAKE_SOURCE_DIR}/cmake/ccache-launcher.sh ${HALVESSA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${halvessa_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${halvessa_launcher})
    # With the precompiled headers (cmake/Product.cmake): gcc names the header in its
    # preprocessor output, and clang leaves the dates of the files it read out of the header, so
    # one restored from the cache is used as it is.
    add_compile_options("$<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fpch-preprocess>"
                        "$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.>)

# lld links the executables around the large product library much faster than the default
# linker.
find_program(HALVESSA_LLD ld.lld)
if(HALVESSA_LLD)
    add_link_options(-fuse-ld=lld)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

if(HALVESSA_SANITIZE)
    add_compile_options(-fsanitize=${HALVESSA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HALVESSA_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # Named relative to the build folder, where Ninja runs the compiler, so the cache still
        # serves other clones; ccache does not read the list, so its digest goes on the command
        # line and a changed list rebuilds what it may change.
        set(ignorelist ${CMAKE_SOURCE_DIR}/cmake/SanitizerIgnorelist.txt)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ignorelist})
        file(RELATIVE_PATH ignorelist_from_build ${CMAKE_BINARY_DIR} ${ignorelist})
        file(MD5 ${ignorelist} ignorelist_digest)
        add_compile_options(-fsanitize-ignorelist=${ignorelist_from_build} -DHALVESSA_SANITIZER_IGNORELIST=${ignorelist_digest})
    endif()
endif()
