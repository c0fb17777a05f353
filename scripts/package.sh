#!/usr/bin/env bash
# Builds the Debian package of this tree (dpkg-buildpackage -us -uc -b: the
# binary package, unsigned), checks it with lintian, and leaves it with its
# .changes and .buildinfo in out/package/ (or in the folder given). Installs
# what the build needs when it is missing, like the other scripts.
#
# Usage: scripts/package.sh [FOLDER]
# Then:  sudo apt-get install ./out/package/brisk_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dest=$(realpath -m "${1:-$root/out/package}")
scripts/deps.sh --package

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
upstream=${upstream#*:}

# dpkg-buildpackage writes its results beside the source folder, so the
# build runs on a copy of the tree (without the build folders) in a folder
# of its own.
stage=$(mktemp -d "${TMPDIR:-/tmp}/brisk-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
src=$stage/brisk-$upstream
mkdir "$src"
tar -C "$root" --exclude-vcs --exclude='./build*' --exclude=./out \
  --exclude='./obj-*' -cf - . | tar -C "$src" -xf -

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
(cd "$src" && dpkg-buildpackage -us -uc -b)

mkdir -p "$dest"
rm -f "$dest"/brisk_* "$dest"/brisk-dbgsym_*
mv "$stage"/*.deb "$stage"/*.changes "$stage"/*.buildinfo "$dest"/
shopt -s nullglob
ddebs=("$stage"/*.ddeb)
((${#ddebs[@]} == 0)) || mv "${ddebs[@]}" "$dest"/

echo "== lintian"
changes=("$dest"/brisk_"${version#*:}"_*.changes)
lintian --display-info --fail-on error,warning "${changes[@]}"

echo "== Built in $dest:"
ls -1 "$dest"
echo "Install with: sudo apt-get install $dest/$(basename "$dest"/brisk_"${version#*:}"_*.deb)"
