#!/usr/bin/env bash
# The browser build's smoke test in headless Chromium (Debian's package), driven by playwright-core:
# the page loads without errors, the first frame shows the level, touch moves the character (a
# second finger does not steal the stick), a minute of play, a purchase and a hidden page survive a
# reload, and the game plays without the browser's storage. Builds with tools/web.sh first.
# Screenshots and the measured sizes and times go to build/web-test/. WEB_TEST_ONLY=TEXT runs the
# checks whose names contain TEXT.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${BRAINSQUEEZE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brainsqueeze-web}"

if [ "${BRAINSQUEEZE_WEB_SKIP_BUILD:-0}" != 1 ]; then
  "$root/tools/web.sh"
fi

chromium="${CHROMIUM:-$(command -v chromium || true)}"
if [ -z "$chromium" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Chromium is missing. Run: sudo apt-get install -y --no-install-recommends chromium" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium
  chromium="$(command -v chromium)"
fi

# playwright-core from npm, as locked in tools/web/, installed into the cache (no browser download:
# it drives Debian's Chromium).
modules="$cache/node"
if ! cmp -s "$root/tools/web/package-lock.json" "$modules/package-lock.json" 2>/dev/null || [ ! -d "$modules/node_modules/playwright-core" ]; then
  mkdir -p "$modules"
  cp "$root/tools/web/package.json" "$root/tools/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi

export CHROMIUM="$chromium"
export NODE_PATH="$modules/node_modules"
exec node "$root/tools/web/web-test.js" "$root/build/web" "$root/build/web-test"
