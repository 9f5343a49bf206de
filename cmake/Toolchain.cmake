# Compiler launcher and sanitizer flags shared by every target.
find_program(HALVESSA_CCACHE ccache)
if(HALVESSA_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${HALVESSA_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${HALVESSA_CCACHE}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

if(HALVESSA_SANITIZE)
    add_compile_options(-fsanitize=${HALVESSA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HALVESSA_SANITIZE})
endif()
