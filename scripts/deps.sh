#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Safe to run any number of times. Usage: scripts/deps.sh [build|package|wine|screenshots|office|fuzz]...
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)

packages=()
for group in "${groups[@]}"; do
  case "$group" in
    build) packages+=(cmake ninja-build g++ ccache libgtest-dev libgmock-dev libbenchmark-dev libboost-dev time
                      libzip-dev libpugixml-dev
                      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mscompress) ;;
    # The Debian package and its checks: manual pages, the user unit, lintian.
    package) packages+=(dpkg-dev file lintian man-db groff-base systemd gzip bash-completion) ;;
    # The README's pictures, made by the Wine tests and kept small.
    screenshots) packages+=(optipng) ;;
    wine)  packages+=(wine wine64 xvfb x11-utils imagemagick fonts-liberation2 xdotool xclip mscompress) ;;
    office) packages+=(libreoffice-writer-nogui libreoffice-calc-nogui poppler-utils) ;;
    fuzz)  packages+=(clang libclang-rt-dev) ;;
    *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
