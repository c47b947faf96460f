#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the course needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libsqlcipher-dev libssl-dev libsdl2-dev libsodium-dev libx11-dev libxdamage-dev libfontconfig-dev
  libjpeg62-turbo-dev
  # content generated at build time
  espeak-ng sox
  # fonts the screens and pictures are laid out with
  fonts-crosextra-carlito fonts-liberation2 fonts-dejavu-core fonts-noto-color-emoji fontconfig
  # the certificates' formal script, heavy serif and high-contrast serif
  fonts-texgyre fonts-urw-base35 fonts-gfs-didot
  # tests
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  sqlite3 xvfb xauth x11-utils xdotool imagemagick poppler-utils desktop-file-utils
  # the spelling checks' dictionaries: en_US (hunspell-en-us), es_ES and es_MX (hunspell-es)
  hunspell hunspell-en-us hunspell-es
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
as_root apt-get install -y -q --no-install-recommends "${packages[@]}"
