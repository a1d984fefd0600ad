#!/usr/bin/env bash
# Installs the Debian packages in tools/packages.txt that are missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t packages < <(grep -vE '^\s*(#|$)' "$here/packages.txt")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing. Install them as root, then run this again:" >&2
  echo "  sudo apt-get update && sudo $command" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have another apt holding the lock for a moment.
for attempt in 1 2 3 4 5; do
  if apt-get update -qq && $command; then
    exit 0
  fi
  echo "apt-get failed (attempt $attempt); retrying in 5 s" >&2
  sleep 5
done
exit 1
