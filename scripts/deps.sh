#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing;
# with --package, building the Debian package; with --docs, taking the
# documentation's screenshots and terminal captures) needs and that are
# missing.
# Uses sudo when not run as root.
set -euo pipefail

cd "$(dirname "$0")/.."

# control_build_depends [--with-nocheck]: the package names of debian/control's
# Build-Depends, without versions or architecture lists, the first of each
# set of alternatives; those marked <!nocheck> (needed by the tests alone)
# only with --with-nocheck. debhelper-compat, which only the package build
# uses, is left to --package.
control_build_depends() {
  local with_nocheck=${1:-} entry name
  sed -n '/^Build-Depends:/,/^[A-Za-z-]*:/p' debian/control |
    sed -e '1s/^Build-Depends://' -e '/^[A-Za-z-]*:/d' | tr ',' '\n' |
    while read -r entry; do
      [[ -n "$entry" ]] || continue
      if [[ "$entry" == *"<!nocheck>"* && -z "$with_nocheck" ]]; then
        continue
      fi
      name=${entry%%|*}
      name=${name%%[ (<[]*}
      [[ "$name" == debhelper-compat ]] || echo "$name"
    done
}

# What a developer's machine needs beyond the package build: the compiler
# and make (build-essential, which Build-Depends leaves implicit), Google
# Benchmark and GoogleMock for the benchmarks and tests, the font that the
# windows are laid out for, and the tools of the end-to-end tests, the
# simulator tests and the fuzzers.
build_pkgs=(g++ make libbenchmark-dev googletest libgmock-dev fonts-liberation2)
test_pkgs=(xvfb xauth xdotool xclip x11-utils tmux clang-14 libclang-rt-14-dev
           time openbox)
# The pictures of the documentation: Xvfb and xdotool drive the windows,
# ImageMagick's import takes the pictures, tmux the terminal captures.
docs_pkgs=(xvfb xauth xdotool imagemagick tmux)
# The tools; the build dependencies themselves come from debian/control.
package_pkgs=(dpkg-dev debhelper lintian)

case "${1:-}" in
  --test) mapfile -t want < <(control_build_depends --with-nocheck)
          want+=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  --package) want=("${package_pkgs[@]}") ;;
  --docs) mapfile -t want < <(control_build_depends)
          want+=("${build_pkgs[@]}" "${docs_pkgs[@]}") ;;
  *) mapfile -t want < <(control_build_depends)
     want+=("${build_pkgs[@]}") ;;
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
  if ! dpkg-checkbuilddeps 2>/dev/null; then
    echo "Installing the build dependencies of debian/control"
    [[ -n "$updated" ]] || "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get build-dep -y -qq --no-install-recommends ./
  fi
fi
