#!/usr/bin/env bash
# Makes the release package dist/TavrinoLink-<version>-win64.zip: the two
# programs, the sample settings file, the administrator's guide and the
# agents' handout as HTML (pandoc), the quick start README.txt, and rehearsal/: the demo customer application with settings
# that fit it, where an administrator tries both programs on any PC. The version is CMake's project version, read back from the
# Windows build's cache, so the zip's name always matches the version
# resources of the programs inside it.
# Beside it, dist/TavrinoLink-<version>-win64.msi installs the same files per
# machine (scripts/package_msi.py), the rehearsal only when asked. With
# TAVRINO_SIGN_PFX and TAVRINO_SIGN_PASSWORD set, both programs are signed
# before they are packed, then the MSI (scripts/sign.sh); the last lines out
# are the MSI's path and the zip's.
#
# What Apps and features shows of the MSI is set at build time:
#   TAVRINO_PUBLISHER  the publisher (default "TavrinoLink developers")
#   TAVRINO_HELP_LINK  the support link (a URL), none by default
#   TAVRINO_CONTACT    the support contact (a name, a telephone number), none by default
#
#   scripts/package.sh [--no-build] [--build-dir DIR] [--dist DIR]
#
#   --no-build       package what DIR holds; do not set up or build
#   --build-dir DIR  the Windows build (default build/windows, the preset's)
#   --dist DIR       where the zip and the MSI go (default dist)
set -euo pipefail
# The signing password leaves the environment before any program starts, so
# none but the signing tool ever sees it (scripts/sign.sh): the script's own
# folder is found by the shell alone.
scripts="${BASH_SOURCE[0]%/*}"
[ "$scripts" != "${BASH_SOURCE[0]}" ] || scripts=.
# shellcheck source=scripts/sign.sh
source "$scripts/sign.sh"
signing_take_password
root="$(cd "$scripts/.." && pwd)"
cd "$root"

build=1
build_dir="$root/build/windows"
dist_dir="$root/dist"
while (($#)); do
  case "$1" in
    --no-build) build=0 ;;
    --build-dir) build_dir="$(realpath -m "$2")"; shift ;;
    --dist) dist_dir="$(realpath -m "$2")"; shift ;;
    *) echo "package: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

if ((build)); then
  bash scripts/setup.sh
  if [ "$build_dir" = "$root/build/windows" ]; then
    cmake --preset windows >/dev/null
  elif [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$build_dir" -j "$(nproc)"
fi

signing_announce

cache="$build_dir/CMakeCache.txt"
if [ ! -f "$cache" ]; then
  echo "package: $build_dir is not a configured Windows build" >&2
  exit 1
fi
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")"
if [ -z "$version" ]; then
  echo "package: no project version in $cache" >&2
  exit 1
fi

name="TavrinoLink-$version-win64"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/docs" "$stage/$name/rehearsal"

if [ ! -f "$build_dir/TavrinoLink.exe" ]; then
  echo "package: $build_dir/TavrinoLink.exe is missing" >&2
  exit 1
fi
cp "$build_dir/TavrinoLink.exe" "$stage/$name/"
if [ -f "$build_dir/TavrinoLinkCheck.exe" ]; then
  cp "$build_dir/TavrinoLinkCheck.exe" "$stage/$name/"
else
  echo "package: warning: $build_dir/TavrinoLinkCheck.exe is not built; the package has no inspector" >&2
fi
if [ ! -f "$build_dir/TavrinoSetup.dll" ]; then
  echo "package: $build_dir/TavrinoSetup.dll is missing: the MSI's check of SETTINGSFILE needs it" >&2
  exit 1
fi
if [ ! -f "$build_dir/TavrinoDemo.exe" ]; then
  echo "package: $build_dir/TavrinoDemo.exe is missing: the rehearsal needs it" >&2
  exit 1
fi
# Only the demo: the administrator copies the two programs in beside it, so the
# package holds one copy of each.
cp "$build_dir/TavrinoDemo.exe" "$stage/$name/rehearsal/"

# The sample is committed in code page 932 with CRLF line ends: copied as is.
# Its values are the demo's, so it is also the rehearsal's settings file.
cp TavrinoLink.sample.ini "$stage/$name/"
cp TavrinoLink.sample.ini "$stage/$name/rehearsal/TavrinoLink.ini"
if ! command -v pandoc >/dev/null; then
  echo "package: pandoc is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
# The guide and the agents' handout as HTML, which every Windows opens with a
# double-click; the Markdown in docs/ja stays the source. One file each, its
# pictures inside, so a copy sent round by mail still shows them. UTF-8 with a
# byte-order mark and CRLF, as every text file in the package.
# The handout prints on one page; the guide starts each chapter on a new one.
# East Asian line breaks: a line break of the source between two Japanese
# characters is no blank on the page.
# The telephony vendor's brief names the contact Apps and features shows
# (TAVRINO_CONTACT), or leaves the administrator a place to write it.
contact="${TAVRINO_CONTACT:-（管理者の名前と連絡先を書きます）}"
# As HTML text, then escaped for the sed that puts it in.
contact_sed="$(printf '%s' "$contact" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/[\/&|]/\\&/g')"
html() {
  pandoc --from gfm+east_asian_line_breaks --to html5 --wrap=none --standalone --self-contained --resource-path docs/ja \
    --metadata pagetitle="$(sed -n '1s/^# //p' "$1")" --metadata bodyclass="$3" \
    --template docs/ja/guide-template.html "$1" |
    sed -e "s/@VERSION@/$version/g" -e "s|@CONTACT@|$contact_sed|g" -e 's/$/\r/' |
    { printf '\xEF\xBB\xBF'; cat; } >"$2"
}
html docs/ja/admin-guide.md "$stage/$name/docs/admin-guide.html" guide
# The two one-page sheets print with the handout's styles, on one A4 page each.
html docs/ja/agent-handout.md "$stage/$name/docs/agent-handout.html" handout
html docs/ja/telephony-brief.md "$stage/$name/docs/telephony-brief.html" handout
# The README files are opened by double-click on a Japanese Windows, where
# Notepad guesses the encoding: code page 932 with CRLF reads correctly
# everywhere.
readme() {
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932 >"$2"
}
readme docs/ja/package-readme.txt "$stage/$name/README.txt"
readme docs/ja/rehearsal-readme.txt "$stage/$name/rehearsal/README.txt"
# The release notes, installed and in the zip: UTF-8 with its mark, CRLF.
sed -e 's/$/\r/' CHANGELOG.md | { printf '\xEF\xBB\xBF'; cat; } >"$stage/$name/CHANGELOG.txt"

# Signed before they are packed: the zip and the MSI hold the same signed copies.
if signing_enabled; then
  for program in "$stage/$name"/*.exe; do
    sign_file "$program"
  done
fi

mkdir -p "$dist_dir"
# The MSI is made from the same files as the zip (scripts/package_msi.py).
msi_path="$dist_dir/$name.msi"
rm -f "$msi_path"
python3 scripts/package_msi.py "$stage/$name" "$version" "$msi_path" --actions "$build_dir/TavrinoSetup.dll" \
  --publisher "${TAVRINO_PUBLISHER:-TavrinoLink developers}" --help-link "${TAVRINO_HELP_LINK:-}" \
  --contact "${TAVRINO_CONTACT:-}"
if signing_enabled; then
  sign_file "$msi_path"
fi
echo "$msi_path"

zip_path="$dist_dir/$name.zip"
rm -f "$zip_path"
# Fixed timestamps and no extra attributes: the same build gives the same zip.
find "$stage/$name" -exec touch -h -d "$(git log -1 --format=%cI 2>/dev/null || date -Iseconds)" {} +
(cd "$stage" && find "$name" -type f | LC_ALL=C sort | zip -q -X -D "$zip_path" -@)
echo "$zip_path"
