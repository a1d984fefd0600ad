#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# the whole test suite (rendering tests under a virtual X display).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"
# The cheap checks come first, so a slip fails in a second rather than after the build.
if ! python3 "$root/tools/check-layering.py"; then
  echo "test.sh: a game library includes one it does not depend on (see above; game/CMakeLists.txt lists the order)" >&2
  exit 1
fi
# The tracked C++ files; outside a git checkout, every one under the source folders.
cxx_files() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z -- '*.cpp' '*.h'
  else
    (cd "$root" && find app bench engine game tests tools \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
}
format_errors="$(cd "$root" && cxx_files | xargs -0 -r -n 50 clang-format --dry-run -Werror 2>&1)" || {
  printf '%s\n' "$format_errors" | grep 'error:' >&2 || printf '%s\n' "$format_errors" >&2
  echo "test.sh: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
}
build="$root/build/sanitize"
# Warnings fail the build (BRAINSQUEEZE_WERROR=OFF in the environment lets them through).
# -O1 with line tables only: full optimisation and variable locations tripled the build's time, and
# the sanitizers' reports need no more than file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DBRAINSQUEEZE_SANITIZE=ON \
      -DBRAINSQUEEZE_WERROR="${BRAINSQUEEZE_WERROR:-ON}" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# SDL's HIDAPI controller backend starts libusb's event thread where libusb is installed, and
# LeakSanitizer's exit-time scan crashes on that thread; the tests use no USB controllers.
export SDL_JOYSTICK_HIDAPI="${SDL_JOYSTICK_HIDAPI:-0}"
jobs="$(nproc)"
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs"
else
  ctest --output-on-failure -j "$jobs"
fi
