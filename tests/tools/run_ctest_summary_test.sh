#!/usr/bin/env bash
# The closing line of tools/run-ctest.sh names every GUI test that passed only on its second
# run, and says so when none did: a test that fails now and then must show in the summary of
# every run it spoils, not only in the log above it.
#   run_ctest_summary_test.sh ROOT
set -uo pipefail
root="$1"
work="$(mktemp -d /tmp/halvessa-summary-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A project of five tests: three GUI tests that pass, of which two only on their second run
# (each leaves a mark the first time and fails; one is named as a parameterised test is), one
# GUI test that always fails, one other test.
make_project() {
  local dir="$1" with_failures="$2"
  mkdir -p "$dir"
  cat > "$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.22)
project(summary NONE)
enable_testing()
add_test(NAME Window.PassesAtOnce COMMAND true)
add_test(NAME unit_part COMMAND true)
set_tests_properties(Window.PassesAtOnce PROPERTIES LABELS gui)
if(${with_failures})
  add_test(NAME Window.PassesTheSecondTime COMMAND sh -c "if [ -e '$dir/mark' ]; then exit 0; fi; touch '$dir/mark'; exit 1")
  add_test(NAME "Sizes/Window.PassesTheSecondTimeToo/small  # GetParam() = small 285"
           COMMAND sh -c "if [ -e '$dir/mark2' ]; then exit 0; fi; touch '$dir/mark2'; exit 1")
  add_test(NAME Window.AlwaysFails COMMAND false)
  set_tests_properties(Window.PassesTheSecondTime "Sizes/Window.PassesTheSecondTimeToo/small  # GetParam() = small 285"
                       Window.AlwaysFails PROPERTIES LABELS gui)
endif()
CMAKE
  cmake -S "$dir" -B "$dir/build" > /dev/null || exit 1
}

failures=0
expect_last_line() {
  local what="$1" build="$2" expected="$3"
  local last
  last="$(HALVESSA_GUI_DISPLAYS=1 "$root/tools/run-ctest.sh" "$build" 2>&1 | tail -n 1)"
  if [ "$last" != "$expected" ]; then
    echo "FAIL ($what): the closing line is"
    echo "  $last"
    echo "expected"
    echo "  $expected"
    failures=$(( failures + 1 ))
  fi
}

make_project "$work/flaky" TRUE
expect_last_line "a test passed only on its second run" "$work/flaky/build" \
  "ctest: 4 passed, 1 failed; passed only on their second run: Sizes/Window.PassesTheSecondTimeToo/small, Window.PassesTheSecondTime"

make_project "$work/steady" FALSE
expect_last_line "every test passed at once" "$work/steady/build" \
  "ctest: 2 passed, 0 failed; none needed a second run"

[ "$failures" -eq 0 ] && echo "the summary names every second run"
[ "$failures" -eq 0 ]
