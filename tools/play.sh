#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game. Extra arguments go to the game.
# Without a display the game says so and runs headless for a short while.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAINSQUEEZE_TESTS=OFF -DBRAINSQUEEZE_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target brainsqueeze
exec "$root/build/release/app/brainsqueeze" "$@"
