#!/usr/bin/env bash
# Soak run (not in CI): the built-in player plays level 1 for eight game hours under
# AddressSanitizer and UndefinedBehaviorSanitizer, from a long-played save (SOAK_SAVE, a save.db;
# by default the shared long-save fixture when it is there, else a new game). Prints the resident
# memory after the first game hour and at the end, and exits non-zero on any sanitizer report or
# when memory grew by more than 10 % between the two. SOAK_MINUTES changes the length,
# SOAK_EARLY_MINUTE the first reading, SOAK_BUILD the build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${SOAK_MINUTES:-480}"
# The shared fixtures sit beside the main checkout, or two levels up from a worktree under wt/.
fixture=""
for shared in "$root/../shared" "$root/../../shared"; do
  if [ -f "$shared/fixtures/long-save/save.db" ]; then fixture="$shared/fixtures/long-save/save.db"; break; fi
done
save="${SOAK_SAVE:-$fixture}"
if [ -n "${SOAK_SAVE:-}" ] && [ ! -f "$SOAK_SAVE" ]; then
  echo "SOAK_SAVE: no save store at $SOAK_SAVE" >&2
  exit 2
fi
build="${SOAK_BUILD:-$root/build/sanitize}"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAINSQUEEZE_SANITIZE=ON >/dev/null
cmake --build "$build" --target brainsqueeze

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ "${SOAK_KEEP:-0}" = 1 ]; then echo "Kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# AddressSanitizer keeps freed memory in a quarantine of up to 256 MB by default, which fills over
# the first game minutes and would read as growth; a small one still catches use after free.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_JOYSTICK_HIDAPI="${SDL_JOYSTICK_HIDAPI:-0}"
# Headless, but with the work a drawn game does (rope strands, sight cones, bone poses).
export BRAINSQUEEZE_PICTURE_WORK="${BRAINSQUEEZE_PICTURE_WORK:-1}"

mkdir -p "$work/data"
if [ -n "$save" ] && [ -f "$save" ]; then
  cp "$save" "$work/data/save.db"
  chmod u+w "$work/data/save.db"
  echo "Playing from $save"
else
  echo "Playing a new game (no long-save fixture found; SOAK_SAVE names one)"
fi

report="$work/report.jsonl"
start=$(date +%s)
"$build/app/brainsqueeze" --headless --autoplay --seed 11 --minutes "$minutes" --data-dir "$work/data" \
  --report "$report" --report-chart "$work/chart.svg" >"$work/out.log" 2>"$work/err.log" &
pid=$!

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }
early_minute="${SOAK_EARLY_MINUTE:-$(( minutes < 120 ? (minutes + 1) / 2 : 60 ))}"
rss_early=""
rss_end=""
last=""
while kill -0 "$pid" 2>/dev/null; do
  now="$(rss_kb "$pid")"
  [ -n "$now" ] && last="$now"
  if [ -z "$rss_early" ] && grep -q "\"minute\":$early_minute," "$report" 2>/dev/null; then
    rss_early="$last"
    echo "Resident memory at game minute $early_minute: $(( rss_early / 1024 )) MB"
  fi
  # The last minute's sample is the end of play; after it the game only shuts down.
  if [ -z "$rss_end" ] && grep -q "\"minute\":$minutes," "$report" 2>/dev/null; then
    rss_end="$last"
  fi
  sleep 0.2
done
status=0
wait "$pid" || status=$?
pid=""
elapsed=$(( $(date +%s) - start ))
[ -n "$rss_end" ] || rss_end="$last"

failed=0
if grep -Eq "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)" "$work/err.log"; then
  echo "Sanitizer report:"
  grep -E -A20 "ERROR: |runtime error:" "$work/err.log" | head -60
  failed=1
fi
if [ "$status" -ne 0 ]; then
  echo "The game exited with status $status:"
  tail -20 "$work/err.log"
  failed=1
fi
summary="$(grep '"type":"summary"' "$report" | tail -1 || true)"
echo "Played $minutes game minutes in ${elapsed} s of wall time."
[ -n "$summary" ] && echo "Summary: $summary"
if [ -z "$rss_early" ] || [ -z "$rss_end" ]; then
  echo "No memory figures: the run ended before game minute $early_minute."
  exit 1
fi
growth=$(awk -v a="$rss_early" -v b="$rss_end" 'BEGIN { printf "%.1f", (b - a) * 100.0 / a }')
echo "Resident memory at the end: $(( rss_end / 1024 )) MB (${growth} % since game minute $early_minute)"
if awk -v a="$rss_early" -v b="$rss_end" 'BEGIN { exit !(b > a * 1.10) }'; then
  echo "Memory grew by more than 10 %."
  failed=1
fi
exit "$failed"
