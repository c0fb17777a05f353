#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing;
# with --package, building the Debian package) needs and that are missing.
# Uses sudo when not run as root.
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libgit2-dev
            libbenchmark-dev qt6-base-dev libncurses-dev libxcb1-dev libfontconfig-dev
            fonts-liberation2 librsvg2-bin
            nlohmann-json3-dev)
test_pkgs=(gputils gpsim xvfb xauth xdotool x11-utils tmux clang-14
           libclang-rt-14-dev time openbox man-db desktop-file-utils appstream
           bash-completion)
# The tools; the build dependencies themselves come from debian/control.
package_pkgs=(dpkg-dev debhelper lintian)

want=("${build_pkgs[@]}")
case "${1:-}" in
  --test) want+=("${test_pkgs[@]}") ;;
  --package) want=("${package_pkgs[@]}") ;;
esac

missing=()
for pkg in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
updated=
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ "${1:-}" == "--package" ]]; then
  cd "$(dirname "$0")/.."
  if ! dpkg-checkbuilddeps 2>/dev/null; then
    echo "Installing the build dependencies of debian/control"
    [[ -n "$updated" ]] || "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get build-dep -y -qq --no-install-recommends ./
  fi
fi
