#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs
# and that are missing. Uses sudo when not run as root.
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libgit2-dev
            libbenchmark-dev qt6-base-dev libncurses-dev libxcb1-dev libfontconfig-dev
            fonts-liberation2)
test_pkgs=(gputils xvfb xauth xdotool x11-utils tmux clang-14
           libclang-rt-14-dev time openbox)

want=("${build_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then
  want+=("${test_pkgs[@]}")
fi

missing=()
for pkg in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
