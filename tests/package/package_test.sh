#!/usr/bin/env bash
# Builds the Debian package from this build folder and checks what it carries: both programs,
# the desktop entry, the icon in every size, the store metadata and the man pages, each
# accepted by its own validator, and no lintian error.
#   package_test.sh BUILD_DIR
# Exits 77 (skipped) where dpkg-deb is missing.
set -euo pipefail
build="$1"
command -v dpkg-deb >/dev/null || { echo "package_test: dpkg-deb missing, so no package is built"; exit 77; }
for tool in desktop-file-validate appstreamcli lintian file; do
  command -v "$tool" >/dev/null || { echo "package_test: $tool missing (scripts/setup.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/*.deb)"
dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"
failed=0
expect() { [ -e "$root/$1" ] || { echo "package_test: missing /usr/$1"; failed=1; }; }

for file in bin/ziredevev bin/zalk-score share/applications/org.zalkscorer.ziredevev.desktop \
            share/icons/hicolor/scalable/apps/org.zalkscorer.ziredevev.svg \
            share/metainfo/org.zalkscorer.ziredevev.metainfo.xml \
            share/man/man1/zalk-score.1.gz share/man/man1/ziredevev.1.gz \
            share/doc/ziredevev/copyright share/doc/ziredevev/changelog.Debian.gz; do
  expect "$file"
done
for size in 48 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/org.zalkscorer.ziredevev.png"
  expect "$png"
  file "$root/$png" | grep -q "${size} x ${size}" || { echo "package_test: $png is not ${size} pixels"; failed=1; }
done

dpkg-deb -f "$deb" Package Version Section Depends Maintainer
[ "$(dpkg-deb -f "$deb" Section)" = science ] || { echo "package_test: section is not science"; failed=1; }
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "package_test: Depends were not computed"; failed=1; }
for font in fonts-liberation fonts-wqy-microhei fonts-symbola; do
  dpkg-deb -f "$deb" Recommends | grep -qw "$font" || { echo "package_test: $font is not recommended"; failed=1; }
done

desktop-file-validate "$root/share/applications/org.zalkscorer.ziredevev.desktop" || failed=1
appstreamcli validate --pedantic --no-net "$root/share/metainfo/org.zalkscorer.ziredevev.metainfo.xml" || failed=1
# Errors fail; the one warning left is for uploads to the Debian archive (no bug to close).
lintian --tag-display-limit 0 --suppress-tags initial-upload-closes-no-bugs "$deb" 2>/dev/null | tee "$work/lintian.txt"
if grep -qE '^(E|W):' "$work/lintian.txt"; then failed=1; fi

# The programs in the package run, and the man page names every option --help names.
"$root/bin/zalk-score" 20 30 | grep -q "T score for Total Scale (+ 95% limits)        =  36 (32 to 42)" || failed=1
help_options="$("$root/bin/zalk-score" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u)"
man_options="$(zcat "$root/share/man/man1/zalk-score.1.gz" | sed 's/\\f[BIRP]//g; s/\\-/-/g' |
  grep -oE -- '--[a-z][a-z-]+' | sort -u)"
if [ "$help_options" != "$man_options" ]; then
  echo "package_test: --help and the man page name different options:"
  diff <(echo "$help_options") <(echo "$man_options") || true
  failed=1
fi
exit "$failed"
