#!/usr/bin/env bash
# Debian's own source of a library the cross builds need. "--version PACKAGE" prints the version apt would
# fetch; "PACKAGE FOLDER" downloads it into FOLDER and unpacks it, Debian's patches applied, as FOLDER/source.
# A deb-src line for Debian's main archive is added when apt has none.
set -euo pipefail
usage="usage: bash scripts/deb_source.sh --version PACKAGE | PACKAGE FOLDER"

dscName() {
  # apt leaves out files already in the current folder.
  (cd / && apt-get source --print-uris -qq "$1" 2> /dev/null) | grep -o "[^/']*\.dsc'" | tr -d "'" |
    sed 's/%2[bB]/+/g' | head -n 1
}

ensureSourceIndex() {
  [ -n "$(dscName "$1")" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $sudo tee /etc/apt/sources.list.d/wabbalon-src.sources > /dev/null
  $sudo apt-get update -qq
  if [ -z "$(dscName "$1")" ]; then
    echo "deb_source.sh: apt has no source package $1" >&2
    exit 1
  fi
}

if [ $# -eq 2 ] && [ "$1" = "--version" ]; then
  ensureSourceIndex "$2"
  dsc=$(dscName "$2")
  dsc=${dsc%.dsc}
  echo "${dsc#"$2"_}"
  exit 0
fi
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
package=$1
folder=$2
ensureSourceIndex "$package"
dsc=$(dscName "$package")
mkdir -p "$folder"
cd "$folder"
# apt checks every file it fetches against the archive's signed index. Some packages also list the upstream
# tarball's signature, which the mirrors may lack (mpg123's is a 404): apt then fails after fetching the rest.
apt-get source --download-only -qq "$package" > /dev/null 2>&1 || true
for file in "$dsc" $(awk '/^Files:/ {files = 1; next} /^[^ ]/ {files = 0} files {print $3}' "$dsc" 2> /dev/null); do
  case "$file" in
    *.asc) ;;
    *) [ -f "$file" ] || { echo "deb_source.sh: could not download $file of $package" >&2; exit 1; } ;;
  esac
done
rm -rf source
# The hashes were checked by apt; --no-check only spares dpkg-source the missing upstream signature.
dpkg-source --no-check -q -x "$dsc" source > /dev/null
