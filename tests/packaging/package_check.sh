#!/bin/bash
# Builds the Debian package with scripts/package.sh and checks it without
# installing it (an install would change the machine the tests run on):
# lintian reports no error, it holds exactly the program's files under /usr,
# it depends on the packages of every library the program links, its
# metainfo validates, and the packed program runs.
#
#   package_check.sh VERSION    the version project(VERSION) gives
set -euo pipefail

version=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/checks.sh
. "$repo/tests/support/checks.sh"

deb=$("$repo/scripts/package.sh" "$work/dist" | tail -n 1)
expected_name=ostrel-cdma_${version}_$(dpkg --print-architecture).deb
[[ ${deb##*/} == "$expected_name" ]] || fail "package named ${deb##*/}, not $expected_name"
[[ -f $deb ]] || { fail "no package at $deb"; exit 1; }

echo "== lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

echo "== control"
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == ostrel-cdma ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
depends=$(field Depends)
echo "Depends: $depends"

echo "== contents"
# Every file, no more: a library or header that crept into the install
# rules would show up here.
expected_files="./usr/bin/Ostrel_CDMA
./usr/share/applications/ostrel_cdma.desktop
./usr/share/doc/ostrel-cdma/changelog.gz
./usr/share/doc/ostrel-cdma/copyright
./usr/share/icons/hicolor/256x256/apps/ostrel_cdma.png
./usr/share/icons/hicolor/48x48/apps/ostrel_cdma.png
./usr/share/man/man1/Ostrel_CDMA.1.gz
./usr/share/metainfo/ostrel_cdma.metainfo.xml"
listing=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort)
[[ $files == "$expected_files" ]] || fail "files differ:
$(diff <(echo "$expected_files") <(echo "$files"))"
grep -q '^-rwxr-xr-x root/root .* ./usr/bin/Ostrel_CDMA$' <<<"$listing" ||
    fail "the program is not root's and executable by all"

root=$work/root
dpkg-deb --extract "$deb" "$root"
program=$root/usr/bin/Ostrel_CDMA

echo "== dependencies of the linked libraries"
# Each library the program needs comes from a package the package depends on.
known_libraries=$(ldconfig -p)
while read -r library; do
    path=$(awk -v lib="$library" '$1 == lib && /x86-64/ { print $NF; exit }' <<<"$known_libraries")
    [[ -n $path ]] || path=$(awk -v lib="$library" '$1 == lib { print $NF; exit }' <<<"$known_libraries")
    [[ -n $path ]] || { fail "$library: not found on this machine"; continue; }
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null) ||
        { fail "$library: no package owns $path"; continue; }
    owner=${owner%%:*}
    if [[ ", $depends," != *", $owner "* && ", $depends," != *", $owner,"* ]]; then
        fail "$library comes from $owner, which Depends does not name"
    fi
    echo "$library <- $owner"
done < <(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)

echo "== files"
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/ostrel-cdma/copyright" ||
    fail "copyright names no GPL-3.0-or-later"
# The desktop file's name is not a reverse domain name; the metainfo's id
# follows it, as the window's desktop file name does.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$root/usr/share/metainfo/ostrel_cdma.metainfo.xml" || fail "metainfo does not validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/ostrel_cdma.metainfo.xml" ||
    fail "metainfo lacks the release $version"
manual=$(MANWIDTH=100 man --local-file "$root/usr/share/man/man1/Ostrel_CDMA.1.gz" 2>&1)
for section in OPTIONS "EXIT STATUS" ENVIRONMENT FILES SECURITY; do
    grep -q "^$section" <<<"$manual" || fail "the manual page has no $section section"
done
for status in 0 1 2 3 4 5; do
    grep -qE "^ +$status +[A-Z]" <<<"$manual" || fail "the manual page does not explain exit status $status"
done
grep -q 'XDG_DATA_HOME/Ostrel_CDMA' <<<"$manual" || fail "the manual page does not say where transcripts go"

echo "== the packed program runs"
help=$("$program" --help) || fail "--help ended with status $?"
grep -q 'XDG_DATA_HOME/Ostrel_CDMA' <<<"$help" || fail "--help does not say where transcripts go"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >/dev/null 2>&1 || status=$?
[[ $status == 1 ]] || fail "without a display or parameters it ended with $status, not 1"
# The window's half is in the program: a display nobody serves leaves it
# without a window, which it says.
errors=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$((RANDOM % 1000 + 5000)) "$program" 2>&1 >/dev/null) || true
[[ $errors == *"the display cannot be opened"* ]] || fail "the packed program's window half did not run: $errors"

checks_done "package $deb"
