#!/usr/bin/env bash
# Makes the Debian source package in OUT (default build-package/): the upstream tarball
# ziredevev_<upstream>.orig.tar.gz, made by git archive from REVISION without debian/ (the same
# bytes for the same commit), and the Debian part from REVISION's debian/, as
# ziredevev_<version>.dsc and .debian.tar.xz. REVISION is the release tag v<upstream> where it
# exists, otherwise the working tree as it stands (tracked files only, uncommitted changes
# included). Untracked files and build folders never enter it.
#   source_package.sh [OUT [REVISION]]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build-package}")"
version="$(dpkg-parsechangelog -S Version)"
upstream="${version%-*}"
revision="${2:-}"
if [ -z "$revision" ]; then
  if git rev-parse -q --verify "refs/tags/v$upstream" >/dev/null; then
    revision="v$upstream"
  else
    # A commit object of the working tree's tracked files; nothing in the checkout changes.
    revision="$(git stash create)"
    revision="${revision:-HEAD}"
    echo "source_package: no tag v$upstream, so the upstream tarball is made from the working tree"
  fi
fi
rm -rf "$out"
mkdir -p "$out"
git archive --format=tar --prefix="ziredevev-$upstream/" "$revision" -- . ':(exclude)debian' |
  gzip -9n >"$out/ziredevev_$upstream.orig.tar.gz"
tar -xzf "$out/ziredevev_$upstream.orig.tar.gz" -C "$out"
git archive --format=tar --prefix="ziredevev-$upstream/" "$revision" -- debian | tar -x -C "$out"
(cd "$out" && dpkg-source -b "ziredevev-$upstream" >/dev/null)
rm -rf "${out:?}/ziredevev-$upstream"
ls "$out"/*.dsc
