#!/bin/sh
# The compiler launcher (cmake/Toolchain.cmake): one compile through ccache, set up so that a
# clone in any folder hits what a build in another folder left.
#   ccache-launcher.sh CCACHE COMPILER ARGUMENTS...
# Paths relative to the project root (this file's parent folder; __FILE__ is relative too) and no
# working directory in the hash: where there is debug information, cmake/Toolchain.cmake maps
# the root away in it. The inode cache hashes each precompiled header (a few hundred megabytes)
# once per build instead of once for every source that uses it.
ccache="$1"
shift
export CCACHE_BASEDIR="${0%/cmake/*}" CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
# Depend mode: a compile the cache does not hold yet runs once, not preprocessed first to be
# looked up again by its preprocessed text (close to a second each here); the headers it read
# come from the compiler's own dependency list (-MD, which ninja has every compile write).
export CCACHE_DEPEND=1
# A compile that creates or uses one of CMake's precompiled headers (it names cmake_pch.hxx) is
# cached only when ccache is told not to check the definitions made before the header nor
# __DATE__ and __TIME__: the compiler reads them out of the built header, where ccache cannot
# see them. Only those compiles are told so; every other one is checked in full. (So no source
# compiled with the header may show __DATE__: cmake/Product.cmake gives the About window its
# date.) The header's file date needs no allowance: ninja has written it before any source
# that uses it starts, so ccache's check for a header changed during a compile passes.
case " $* " in
    *cmake_pch.hxx*) export CCACHE_SLOPPINESS="pch_defines,time_macros${CCACHE_SLOPPINESS:+,$CCACHE_SLOPPINESS}" ;;
esac
exec "$ccache" "$@"
