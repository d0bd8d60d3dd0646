#!/usr/bin/env bash
# Installs, with apt, the Debian 12 packages that building and testing the viewer need, if any
# is missing. Runs as root or through sudo.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev fonts-ipafont-gothic xvfb xauth xdotool xclip imagemagick "$@")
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
