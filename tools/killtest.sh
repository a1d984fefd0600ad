#!/usr/bin/env bash
# Kill test (not in CI; ctest runs a short version): starts the built-in player, kills it with
# SIGKILL (1,000 kills by default, or the first argument) and restarts it each time from the same
# data folder. Three kills in four land at random moments: every restart must read its save (no
# unreadable document, no backup key) and no purchase the report shows before the last save's
# quiet period may be missing from it. One in four lands the moment the report shows a purchase:
# the save must hold all of it (coins and what they bought) or none of it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-1000}"
build="${KILLTEST_BUILD:-$root/build/sanitize}"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAINSQUEEZE_SANITIZE=ON >/dev/null
cmake --build "$build" --target app_tests

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_JOYSTICK_HIDAPI="${SDL_JOYSTICK_HIDAPI:-0}"
export BRAINSQUEEZE_AIMED_KILL_ROUNDS="$((rounds / 4 > 0 ? rounds / 4 : 1))"
export BRAINSQUEEZE_KILL_ROUNDS="$((rounds - BRAINSQUEEZE_AIMED_KILL_ROUNDS > 0 ? rounds - BRAINSQUEEZE_AIMED_KILL_ROUNDS : 1))"
exec "$build/tests/app_tests" --gtest_filter='AppAutoplayTest.KilledRuns*:AppAutoplayTest.KillsAimed*'
