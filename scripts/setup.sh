#!/usr/bin/env bash
# Installs what the build and the tests need and is not on a fresh Debian 12
# machine. Idempotent and quiet: when everything is present it prints nothing.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix   # the Windows cross compiler (and windres)
  wine wine64                  # runs the Windows build for the end-to-end tests
  xvfb xdotool                 # a private display and keyboard input for it
  fonts-ipafont-gothic         # Japanese glyphs for the prompt and the error box
  fonts-wine                   # Marlett, for the caption buttons
  imagemagick                  # screenshots
  locales                      # the ja_JP locale source, for code page 932 (winebed/)
  cmake ninja-build            # the build
  clang libclang-rt-14-dev     # libFuzzer and the sanitizers
  zip unzip                    # the release package
  pandoc                       # the guide's HTML in the release package
  chromium poppler-utils       # the handout printed to PDF, and its pages counted (tests/package)
  python3 wixl msitools        # the MSI (scripts/package_msi.py), and the tables wixl cannot write
  osslsigncode openssl         # signing the programs and the MSI, and its test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The ja_JP.UTF-8 locale that gives Wine code page 932 is generated from the
# locales package by the Wine bed itself (winebed.locale_dir), privately and
# the first time a bed needs it, so tests started by CTest alone have it too.
