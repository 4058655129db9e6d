#!/usr/bin/env bash
# Builds the Debian package into build-deb/ from a copy of the tree and checks it: lintian, the AppStream
# metainfo and the menu entry. With --install-test (as root) it then installs the package, plays a frame
# from the installed data, finds the manual page, and removes it again, checking nothing is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
installTest=false
case "$*" in
  "") ;;
  --install-test) installTest=true ;;
  *) echo "usage: bash scripts/package.sh [--install-test]" >&2; exit 2 ;;
esac

bash scripts/setup.sh debhelper dpkg-dev libjpeg-dev lintian appstream desktop-file-utils man-db
# The build fills the manual page, the metainfo and --version from CMakeLists.txt; Debian's changelog
# names the version on its own and must agree.
version=$(sed -n 's/^project(wabbalon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$packaged" ]; then
  echo "package.sh: CMakeLists.txt says version $version but debian/changelog says $packaged" >&2
  exit 1
fi
out=$PWD/build-deb
deb=$out/wabbalon_${version}_$(dpkg --print-architecture).deb

# dpkg-buildpackage writes its results beside the source folder: building a copy keeps them in build-deb/,
# and keeps any build folder of the tree out of the package.
src=$out/wabbalon-$version
rm -rf "$src" "$out"/wabbalon*_"$version"_*
mkdir -p "$src"
tar -c --exclude='./build*' --exclude=./.git -f - . | tar -x -C "$src"
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
echo "built $deb"

# Lintian's errors, warnings and informational tags are shown; only errors fail the build.
lintian --fail-on error --display-info "$deb"
root=$out/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root/usr/share/applications/wabbalon.desktop"
if grep '^Exec=' "$root/usr/share/applications/wabbalon.desktop" | grep -v '^Exec=/usr/games/wabbalon\b'; then
  echo "package.sh: the menu entry does not start /usr/games/wabbalon" >&2
  exit 1
fi
echo "package checks passed: lintian without errors, metainfo and menu entry valid"
$installTest || exit 0

# The install test changes the machine's packages: a trap takes the package (and any package it pulled in)
# off again however the test ends, so a failure halfway cannot leave dpkg's state half done.
if [ "$(id -u)" -ne 0 ]; then
  echo "package.sh: --install-test installs the package system-wide: run it as root" >&2
  exit 1
fi
packageState() { dpkg-query -W -f='${db:Status-Status}' wabbalon 2>/dev/null || true; }
if [ -n "$(packageState)" ] && [ "$(packageState)" != not-installed ]; then
  echo "package.sh: a wabbalon package is already on this machine; purge it before the install test" >&2
  exit 1
fi
export LC_ALL=C
scratch=$(mktemp -d)
# The packages apt adds to satisfy the package's dependencies are taken off with it, and only those.
apt-get install -s -o DPkg::Lock::Timeout=600 "$deb" | sed -n 's/^Inst \([^ ]*\).*/\1/p' | grep -Fxv wabbalon \
  > "$scratch/pulled-in" || true
cleanUp() {
  if [ -n "$(packageState)" ] && [ "$(packageState)" != not-installed ]; then dpkg --purge wabbalon >/dev/null; fi
  local name
  while read -r name; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null)" = installed ]; then
      dpkg --purge "$name" >/dev/null
    fi
  done < "$scratch/pulled-in"
  rm -rf "$scratch"
}
trap cleanUp EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What the package will put on the machine, and which of those paths are there already (shared folders).
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^\.\?$' > "$scratch/contents"
while read -r path; do if [ -e "$path" ]; then echo "$path"; fi; done < "$scratch/contents" | sort > "$scratch/existing"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb"
dpkg -L wabbalon | grep -v '^/\.$' | sort > "$scratch/listed"

[ "$(/usr/games/wabbalon --version)" = "wabbalon $version" ] || fail "/usr/games/wabbalon --version"
echo "ok: /usr/games/wabbalon --version says wabbalon $version"

# From an empty folder the program must find the installed data: its frame equals the one the package's
# own build renders from its build folder.
built=$src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr
(cd "$scratch" && /usr/games/wabbalon --shot 3000 installed.png 2> installed.log) ||
  fail "the installed program could not render a frame: $(cat "$scratch/installed.log")"
if grep -q '^\[' "$scratch/installed.log"; then
  fail "the installed program showed messages: $(cat "$scratch/installed.log")"
fi
"$built/wabbalon" --data-dir "$built" --shot 3000 "$scratch/built.png" 2>/dev/null || fail "the built program"
cmp -s "$scratch/installed.png" "$scratch/built.png" || fail "the installed program's frame differs from the build's"
echo "ok: a headless frame from the installed data matches the build's"

# Minimal Debian images tell dpkg not to install manual pages; then there is nothing for man to find. The
# last path-exclude or path-include matching the page decides, as in dpkg.
page=/usr/share/man/man6/wabbalon.6.gz
excluded=""
while read -r kind pattern; do
  # shellcheck disable=SC2053
  if [[ $page == $pattern ]]; then
    if [ "$kind" = path-exclude ]; then excluded=$pattern; else excluded=""; fi
  fi
done < <(cat /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* 2>/dev/null | grep -E '^path-(exclude|include) ' || true)
if [ -n "$excluded" ]; then
  echo "skipped: man -w 6 wabbalon, as dpkg's configuration here excludes $excluded (/etc/dpkg)"
else
  [ "$(man -w 6 wabbalon)" = "$page" ] || fail "man -w 6 wabbalon gives '$(man -w 6 wabbalon 2>&1)'"
  echo "ok: man -w 6 wabbalon finds $page"
fi

dpkg --purge wabbalon >/dev/null
left=$(comm -23 "$scratch/listed" "$scratch/existing" | while read -r path; do
  if [ -e "$path" ]; then echo "$path"; fi; done)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "ok: removed, and none of the $(wc -l < "$scratch/listed") paths the package listed is left but those there before"
