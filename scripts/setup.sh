#!/usr/bin/env bash
# Installs, with apt, the Debian 12 packages that building and testing the viewer need, if any
# is missing; extra package names given as arguments are installed too. Runs as root or through
# sudo. qt6-tools-dev and qt6-l10n-tools compile the translations (lrelease), and
# qt6-translations-l10n holds Qt's own, for the dialog buttons. libgif-dev is the GIF library
# the viewer reads and writes its pictures with, libpng-dev the PNG library it writes them with; librsvg2-bin gives rsvg-convert, which renders the icon's PNG sizes at build time;
# desktop-file-utils and appstream give the validators of the desktop entry and the AppStream
# metadata; dpkg-dev gives dpkg-shlibdeps, which CPack uses to compute the package's Depends.
# qt6-svg-dev writes SVG figures (QSvgGenerator). python3 serves the end-to-end fetch test's FDSN event
# service on 127.0.0.1. libexpat1-dev is the XML parser QuakeML is read with. poppler-utils gives
# pdftotext and pdffonts, with which the tests read a PDF figure's text and fonts. libgdal-dev gives
# gdal.h and the name of the system's GDAL library, which eqmap loads when it reads a grid (it does
# not link it), and the library itself, with which the tests make their grids.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-ipafont-gothic
    qt6-svg-dev python3 xvfb xauth xdotool xclip imagemagick libgif-dev libpng-dev libexpat1-dev librsvg2-bin desktop-file-utils appstream dpkg-dev poppler-utils libgdal-dev "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
