# Compiler launcher and sanitizer flags shared by every target.

# ccache, set up so that a clone in any folder hits what a build in another folder left: paths
# relative to the project root (so __FILE__ is relative too) and no working directory in the
# hash; where there is debug information, the root is mapped away in it, so the cached objects
# fit every clone. Nobody has to export anything; CCACHE_DIR and ccache's other settings apply.
find_program(HALVESSA_CCACHE ccache)
find_program(HALVESSA_ENV env)
if(HALVESSA_CCACHE AND HALVESSA_ENV)
    # The precompiled JUCE headers (cmake/Product.cmake): ccache caches a source compiled with
    # one only when told that the header's definitions and __DATE__/__TIME__ need no check and
    # that the header's file dates (new in every build folder) do not matter. It hashes the
    # built header itself (the one it restores from the cache is the same file in every clone),
    # a few hundred megabytes: the inode cache hashes it once per build instead of once per
    # source. gcc names the header in its preprocessor output, and clang leaves the dates of the
    # files it read out of the header, so one restored from the cache is used as it is.
    set(halvessa_launcher ${HALVESSA_ENV} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_INODECACHE=1
        ${HALVESSA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${halvessa_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${halvessa_launcher})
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
