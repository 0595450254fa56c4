#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zararo, builds it, and either starts it or runs every test.
#   ./build.sh run    install what is needed, build, start Zararo
#   ./build.sh test   install what is needed, build, run every test headless
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev libgl1-mesa-dev
  libsqlite3-dev sqlite3 libxlsxwriter-dev libzip-dev libcups2-dev
  cups-daemon cups-client  # the printing tests start a print service of their own
  fonts-liberation2 poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

case "$mode" in
  run)
    exec ./build/src/Zararo
    ;;
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
