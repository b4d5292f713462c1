#!/usr/bin/env bash
# Installs the Debian 12 packages Torvanta needs to build, test and play. Safe to run again:
# it only calls apt-get when something is missing. Runs as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libsqlite3-dev libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libepoxy-dev libfreetype-dev zlib1g-dev
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
