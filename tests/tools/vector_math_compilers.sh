#!/usr/bin/env bash
# Builds tests/tools/vector_math_check.cpp with the product's dsp/VectorMath*.cpp, once with each
# C++ compiler found (g++, clang++), giving dsp/VectorMathWide.cpp the flags the build gives it,
# and runs it. Run by ctest (label "dsp"); exits 77 (skipped) where no compiler is found.
#   vector_math_compilers.sh SOURCE_ROOT "WIDE_FLAGS"
set -euo pipefail
root="$1"
wide_flags="${2:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
found=0
status=0
for compiler in g++ clang++; do
  command -v "$compiler" > /dev/null || continue
  found=1
  echo "== $compiler"
  objects=()
  for source in dsp/VectorMath.cpp dsp/VectorMathWide.cpp tests/tools/vector_math_check.cpp; do
    flags=()
    [ "$source" = dsp/VectorMathWide.cpp ] && read -r -a flags <<< "$wide_flags"
    object="$scratch/$compiler-$(basename "$source").o"
    "$compiler" -std=c++17 -O2 -I"$root" "${flags[@]}" -c "$root/$source" -o "$object"
    objects+=("$object")
  done
  "$compiler" "${objects[@]}" -ldl -o "$scratch/check-$compiler"
  "$scratch/check-$compiler" || status=1
done
[ "$found" = 1 ] || exit 77
exit "$status"
