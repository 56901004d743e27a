#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Qolt need.
# As root it installs what is missing; otherwise it prints the apt-get line to
# run as root (with sudo or with su) and stops.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev libfreetype-dev libfontconfig-dev fontconfig
    libharfbuzz-dev libfribidi-dev zlib1g-dev
    libgtest-dev libgmock-dev
    clang libclang-rt-14-dev clang-format clang-tidy python3
    xvfb xauth xdotool x11-xserver-utils libx11-dev groff-base libxcb1-dev
    desktop-file-utils xdg-utils libglib2.0-bin shared-mime-info librsvg2-bin
    fonts-dejavu-core fonts-liberation2 fonts-freefont-ttf fonts-ipafont-gothic
    fonts-freefont-otf qt6-wayland weston dpkg-dev lintian appstream
    fonts-noto-core fonts-noto-color-emoji fonts-gargi fonts-nanum libharfbuzz-bin
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != 'install ok installed' ]; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    # The same install as root's below; su is there where sudo is not (a
    # minimal Debian has no sudo).
    install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    {
        echo "Qolt needs these Debian packages. Install them as root, with sudo:"
        echo "  sudo sh -c '$install'"
        echo "or with su (asks for the root password):"
        echo "  su -c '$install'"
        echo "then run this again."
    } >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
