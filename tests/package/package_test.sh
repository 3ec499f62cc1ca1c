#!/usr/bin/env bash
# Builds the Debian package as a Debian builder would: the source package from the working tree
# (scripts/source_package.sh), then two binary builds from its .dsc with the network cut off
# (unshare -n, where it can be), side by side in different folders, started at different times,
# in different time zones and umasks: the first in French with its tests, the second in C.UTF-8
# with the nocheck profile while libgtest-dev and the other test-only build dependencies are
# hidden. The two .deb files must be byte for byte the same. Then: Debian's hardening, from dpkg-buildflags alone; lintian --pedantic -I -E, failing
# on any tag or on lintian failing; what the package holds, each file accepted by its own
# validator; and, as root, the autopkgtests against the installed package (null runner).
#   package_test.sh SOURCE_FOLDER
# Exits 77 (skipped) where dpkg-buildpackage is missing, and after every other check where the
# root-only ones (hiding packages, installing for autopkgtest) could not run.
set -euo pipefail
source="$(realpath "$1")"
command -v dpkg-buildpackage >/dev/null || { echo "package_test: dpkg-buildpackage missing, so no package is built"; exit 77; }
for tool in dh hardening-check lintian desktop-file-validate appstreamcli autopkgtest file git localedef; do
  command -v "$tool" >/dev/null || { echo "package_test: $tool missing (scripts/setup.sh installs it)"; exit 1; }
done
(cd "$source" && dpkg-checkbuilddeps) || { echo "package_test: build dependencies missing (scripts/setup.sh installs them)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root_user=0
[ "$(id -u)" -eq 0 ] && root_user=1
failed=0
fail() { echo "package_test: $*"; failed=1; }
offline=()
unshare -n true 2>/dev/null && offline=(unshare -n)

# The working tree as it stands, not the release tag: what is tested is what was changed.
revision="$(cd "$source" && git stash create)"
revision="${revision:-HEAD}"
dsc="$(bash "$source/scripts/source_package.sh" "$work/source" "$revision" | tail -1)"
# The locale is made here rather than installed on the machine.
mkdir -p "$work/locales"
localedef -i fr_FR -f UTF-8 "$work/locales/fr_FR.UTF-8"

build() { # FOLDER PREFIX...: the source package unpacked in FOLDER and built there
  local folder="$1"
  shift
  mkdir -p "$folder"
  dpkg-source -x "$dsc" "$folder/ziredevev" >/dev/null
  (cd "$folder/ziredevev" && "$@" "${offline[@]}" dpkg-buildpackage -us -uc -b >"$folder/build.log" 2>&1) ||
    { tail -40 "$folder/build.log"; return 1; }
}

# Build dependencies marked <!nocheck> are left out of the package database the nocheck build
# checks against, and, as root, libgtest-dev's files are hidden from it.
admin="$work/dpkg"
mkdir -p "$admin"
for entry in /var/lib/dpkg/*; do [ "$(basename "$entry")" = status ] || ln -s "$entry" "$admin/"; done
test_only="$(grep -oE '[a-z0-9.+-]+ <!nocheck>' "$source/debian/control" | cut -d' ' -f1)"
awk -v drop="$(echo $test_only libgmock-dev)" 'BEGIN { n = split(drop, d, " "); for (i = 1; i <= n; i++) skip[d[i]] = 1 }
  /^Package: / { hide = ($2 in skip) } !hide { print } /^$/ { hide = 0 }' /var/lib/dpkg/status >"$admin/status"
(cd "$source" && dpkg-checkbuilddeps --admindir="$admin" -Pnocheck) || fail "the nocheck build needs a test-only package"
hide=()
if [ "$root_user" = 1 ] && unshare -m true 2>/dev/null; then
  hide=(unshare -m sh -c 'for p in $(dpkg -L libgtest-dev libgmock-dev); do
      case "$p" in
        */gtest|*/gmock|*/GTest) [ ! -d "$p" ] || mount -t tmpfs none "$p" ;;
        *gtest*|*gmock*) [ ! -f "$p" ] || mount --bind /dev/null "$p" ;;
      esac
    done; exec "$@"' hide)
fi

# The two builds share nothing but the source package, so they run side by side; what a build
# could take from its moment (a date, a time zone) still differs between them.
started=$SECONDS
(umask 022 && build "$work/first" env TZ=Pacific/Kiritimati LOCPATH="$work/locales" LANG=fr_FR.UTF-8 \
  LANGUAGE=fr DEB_BUILD_OPTIONS="parallel=$(nproc)") &
first_build=$!
sleep 3
(umask 002 && build "$work/a/second/copy" "${hide[@]}" env TZ=America/Adak LANG=C.UTF-8 \
  DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)") &
second_build=$!
built=0
wait "$first_build" || built=1
wait "$second_build" || built=1
[ "$built" = 0 ] || exit 1
echo "package_test: both builds took $((SECONDS - started)) s"
grep -q "tests passed" "$work/first/build.log" || fail "the first build ran no test"
grep -qE "GTest|gtest" "$work/a/second/copy/build.log" && fail "the nocheck build looked for GoogleTest"
ls -d "$work"/a/second/copy/ziredevev/obj-*/tests 2>/dev/null && fail "the nocheck build compiled tests"

first="$(ls "$work"/first/*.deb | grep -v dbgsym)"
second="$(ls "$work"/a/second/copy/*.deb | grep -v dbgsym)"
cmp "$first" "$second" || fail "the two builds differ"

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
# Each hardening flag once per compile and link command: dpkg-buildflags gives them, nothing adds
# them again (so DEB_BUILD_MAINT_OPTIONS can take them away).
commands="$(grep -E '^\[[0-9]+/[0-9]+\] (: && )?/usr/bin/c\+\+ ' "$work/first/build.log")"
[ -n "$commands" ] || fail "the build log shows no compile command"
for flag in -D_FORTIFY_SOURCE=2 -Wl,-z,relro -Wl,-z,now; do
  grep -qF -- "$flag" <<<"$commands" || fail "no command carries dpkg-buildflags' $flag"
done
twice="$(awk '{ n = split("_FORTIFY_SOURCE relro z,now", flags, " ")
  for (i = 1; i <= n; i++) { line = $0; if (gsub(flags[i], "", line) > 1) print flags[i] } }' <<<"$commands" | sort -u)"
[ -z "$twice" ] || fail "given twice in one command: $twice"

started=$SECONDS
# Any tag fails, and so does lintian failing to run. The package's override file holds its two
# false positives. Three tags name public addresses the project does not have yet (a bug
# tracker, a repository, a download page for a watch file); they are left out here, not
# invented in the package.
lintian --pedantic -I -E --tag-display-limit 0 --fail-on error,warning,info,pedantic,experimental \
  --suppress-tags debian-watch-file-is-missing,upstream-metadata-missing-bug-tracking,upstream-metadata-missing-repository \
  "$first" "$dsc" >"$work/lintian.txt" 2>"$work/lintian-errors.txt" ||
  { cat "$work/lintian.txt" "$work/lintian-errors.txt"; fail "lintian failed"; }
[ ! -s "$work/lintian.txt" ] || { cat "$work/lintian.txt"; fail "lintian tags"; }
echo "package_test: lintian took $((SECONDS - started)) s"

expect() { [ -e "$root/$1" ] || fail "missing /usr/$1"; }
for file in bin/ziredevev bin/zalk-score "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/ziredevev/ziredevev-results.so" \
            share/applications/org.zalkscorer.ziredevev.desktop \
            share/icons/hicolor/scalable/apps/org.zalkscorer.ziredevev.svg \
            share/metainfo/org.zalkscorer.ziredevev.metainfo.xml \
            share/man/man1/zalk-score.1.gz share/man/man1/ziredevev.1.gz \
            share/doc/ziredevev/copyright share/doc/ziredevev/changelog.gz \
            share/doc/ziredevev/changelog.Debian.gz share/doc/ziredevev/README; do
  expect "$file"
done
for size in 48 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/org.zalkscorer.ziredevev.png"
  expect "$png"
  file "$root/$png" | grep -q "${size} x ${size}" || fail "$png is not ${size} pixels"
done
[ "$(dpkg-deb -f "$first" Section)" = science ] || fail "section is not science"
[ "$(dpkg-deb -f "$first" Version)" = 1.1.0-1 ] || fail "version is not 1.1.0-1"
for library in libqt6widgets6 libcairo2 libpangocairo-1.0-0 libsqlite3-0; do
  dpkg-deb -f "$first" Depends | grep -q "$library" || fail "Depends lack $library"
done
for font in fonts-liberation fonts-noto-core fonts-wqy-microhei fonts-symbola; do
  dpkg-deb -f "$first" Recommends | grep -qw "$font" || fail "$font is not recommended"
done
desktop-file-validate "$root/share/applications/org.zalkscorer.ziredevev.desktop" || failed=1
appstreamcli validate --pedantic --no-net "$root/share/metainfo/org.zalkscorer.ziredevev.metainfo.xml" || failed=1
# The upstream tarball holds only tracked files.
tar -tzf "$work/source/"*.orig.tar.gz | grep -E '^[^/]+/(build[^/]*|obj-[^/]*|web/node_modules|debian)/' &&
  fail "a build folder or debian/ is in the upstream tarball"

if [ "$root_user" = 0 ]; then
  echo "package_test: not root, so the nocheck build saw libgtest-dev's files and the autopkgtests did not run"
  [ "$failed" = 0 ] && exit 77
  exit "$failed"
fi
# The tests of the installed package, as Debian runs them before a package migrates. The package
# is removed again unless it was installed before.
installed_before=0
dpkg-query -W -f='${Status}' ziredevev 2>/dev/null | grep -q 'install ok installed' && installed_before=1
started=$SECONDS
autopkgtest "$first" "$dsc" -- null >"$work/autopkgtest.log" 2>&1 ||
  { cat "$work/autopkgtest.log"; fail "the autopkgtests failed"; }
sed -n '/@@@@ summary/,$p' "$work/autopkgtest.log" | grep -cE '^(zalk-score|man-pages|desktop) +PASS$' | grep -qx 3 ||
  { cat "$work/autopkgtest.log"; fail "not every autopkgtest passed"; }
echo "package_test: the autopkgtests took $((SECONDS - started)) s"
[ "$installed_before" = 1 ] || DEBIAN_FRONTEND=noninteractive apt-get remove -y ziredevev >/dev/null
exit "$failed"
