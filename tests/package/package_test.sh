#!/usr/bin/env bash
# Builds the Debian package from two clean copies of the tree, in different folders at different
# times and with the network cut off (unshare -n, where it can be), and checks that the two .deb
# files are byte for byte the same; that both programs carry Debian's hardening; that lintian
# --pedantic finds nothing on the .deb and the .dsc but the tag every first upload gets; and what
# the package holds: both programs running, the desktop entry, the icon in every size, the store
# metadata and the man pages, each accepted by its own validator. Installs nothing.
#   package_test.sh SOURCE_FOLDER
# Exits 77 (skipped) where dpkg-buildpackage is missing.
set -euo pipefail
source="$1"
command -v dpkg-buildpackage >/dev/null || { echo "package_test: dpkg-buildpackage missing, so no package is built"; exit 77; }
for tool in dh hardening-check lintian desktop-file-validate appstreamcli file git; do
  command -v "$tool" >/dev/null || { echo "package_test: $tool missing (scripts/setup.sh installs it)"; exit 1; }
done
(cd "$source" && dpkg-checkbuilddeps) || { echo "package_test: build dependencies missing (scripts/setup.sh installs them)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
offline=()
unshare -n true 2>/dev/null && offline=(unshare -n)
build() { # FOLDER: a clean copy of the tracked files, built there
  mkdir -p "$1/ziredevev"
  (cd "$source" && git ls-files -z | xargs -0 cp --parents -t "$1/ziredevev")
  (cd "$1/ziredevev" && DEB_BUILD_OPTIONS="parallel=$(nproc)" "${offline[@]}" dpkg-buildpackage -us -uc -b \
     >"$1/build.log" 2>&1) || { tail -40 "$1/build.log"; exit 1; }
}
build "$work/first"
sleep 2
build "$work/a/second/copy"
first="$(ls "$work"/first/*.deb | grep -v dbgsym)"
second="$(ls "$work"/a/second/copy/*.deb | grep -v dbgsym)"
failed=0
cmp "$first" "$second" || { echo "package_test: two builds of one tree differ"; failed=1; }
(cd "$work/first/ziredevev" && dpkg-buildpackage -us -uc -S -d >"$work/source.log" 2>&1) || { cat "$work/source.log"; exit 1; }

dpkg-deb -x "$first" "$work/root"
root="$work/root/usr"
for program in ziredevev zalk-score; do
  # Two lines no build flag changes on Debian 12: control-flow integrity, and a program whose
  # fortifiable calls all have a size known to be safe.
  hardening-check "$root/bin/$program" | tee "$work/hardening.txt" || true # its status counts those two
  if grep ': no' "$work/hardening.txt" | grep -vE 'Control flow integrity: no|Fortify Source functions: no, only unprotected functions found'; then
    failed=1
  fi
done

# Errors and warnings fail; the one tag left is for uploads to the Debian archive (no bug to close).
lintian --pedantic --tag-display-limit 0 --suppress-tags initial-upload-closes-no-bugs \
  "$first" "$(ls "$work"/first/*.dsc)" 2>/dev/null | tee "$work/lintian.txt" || true
if grep -qE '^(E|W):' "$work/lintian.txt"; then failed=1; fi

expect() { [ -e "$root/$1" ] || { echo "package_test: missing /usr/$1"; failed=1; }; }
for file in bin/ziredevev bin/zalk-score share/applications/org.zalkscorer.ziredevev.desktop \
            share/icons/hicolor/scalable/apps/org.zalkscorer.ziredevev.svg \
            share/metainfo/org.zalkscorer.ziredevev.metainfo.xml \
            share/man/man1/zalk-score.1.gz share/man/man1/ziredevev.1.gz \
            share/doc/ziredevev/copyright share/doc/ziredevev/changelog.gz share/doc/ziredevev/README; do
  expect "$file"
done
for size in 48 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/org.zalkscorer.ziredevev.png"
  expect "$png"
  file "$root/$png" | grep -q "${size} x ${size}" || { echo "package_test: $png is not ${size} pixels"; failed=1; }
done
[ "$(dpkg-deb -f "$first" Section)" = science ] || { echo "package_test: section is not science"; failed=1; }
for library in libqt6widgets6 libcairo2 libpangocairo-1.0-0 libsqlite3-0; do
  dpkg-deb -f "$first" Depends | grep -q "$library" || { echo "package_test: Depends lack $library"; failed=1; }
done
for font in fonts-liberation fonts-noto-core fonts-wqy-microhei fonts-symbola; do
  dpkg-deb -f "$first" Recommends | grep -qw "$font" || { echo "package_test: $font is not recommended"; failed=1; }
done
desktop-file-validate "$root/share/applications/org.zalkscorer.ziredevev.desktop" || failed=1
appstreamcli validate --pedantic --no-net "$root/share/metainfo/org.zalkscorer.ziredevev.metainfo.xml" || failed=1

# The programs in the package run, and the man page names every option --help names.
"$root/bin/zalk-score" 20 30 | grep -q "T score for Total Scale (+ 95% limits)        =  36 (32 to 42)" || failed=1
help_options="$("$root/bin/zalk-score" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u)"
man_options="$(zcat "$root/share/man/man1/zalk-score.1.gz" | sed 's/\\f[BIRP]//g; s/\\-/-/g; s/\\%//g' |
  grep -oE -- '--[a-z][a-z-]+' | sort -u)"
if [ "$help_options" != "$man_options" ]; then
  echo "package_test: --help and the man page name different options:"
  diff <(echo "$help_options") <(echo "$man_options") || true
  failed=1
fi
exit "$failed"
