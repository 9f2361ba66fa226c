#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, configure, build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ pkg-config ccache python3
          nlohmann-json3-dev libfmt-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libcpp-httplib-dev libssl-dev libbox2d-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libglib2.0-dev
          fonts-dejavu-core xvfb
          clang-14 libclang-rt-14-dev lld-14)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "setup: missing packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

build="${BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)"
