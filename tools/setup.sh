#!/usr/bin/env bash
# Installs the Debian packages Qolt needs, in one of two sets:
#   tools/setup.sh run    what building and running Qolt need
#   tools/setup.sh [test] that and what the tests, the package check and the
#                         benchmarks need
#   tools/setup.sh --list run|test   prints the set, one package a line
# As root it installs what is missing; otherwise it prints the apt-get line to
# run as root (with sudo or with su) and stops.
set -euo pipefail

# Building and running: the compiler, the libraries and the faces the
# program draws with.
run_packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev libfreetype-dev libfontconfig-dev fontconfig
    libharfbuzz-dev libfribidi-dev
    # DejaVu: the default sans-serif and the files the README opens first.
    fonts-dejavu-core
    # IPAPGothic: the face of the dialogs, the style bar and the information lines.
    fonts-ipafont-gothic
)

# Testing, checking the package and benchmarking, beyond the run set: one
# group a line, each saying what needs it. New tools go here.
test_packages=(
    libgtest-dev libgmock-dev                                 # unit and GUI tests
    clang libclang-rt-14-dev                                  # fuzz/run.sh
    xvfb xauth xdotool x11-xserver-utils                      # whole-program tests
    libx11-dev libxcb1-dev                                    # the tests' drag source, ping timer
    zlib1g-dev                                                # PNG images of colour fixture fonts
    clang-format clang-tidy python3                           # tools/lint.sh
    libharfbuzz-bin                                           # hb-shape, for the sequences check
    qt6-wayland weston                                        # the Wayland test
    groff-base desktop-file-utils xdg-utils libglib2.0-bin    # the installed tree's check
    shared-mime-info librsvg2-bin                             # file types, tools/icons.sh
    dpkg-dev lintian appstream                                # the package's check
    # Faces the tests and benchmarks draw and read: other designs, an
    # OpenType CFF set, fallbacks for other scripts, colour glyphs.
    fonts-liberation2 fonts-freefont-ttf fonts-freefont-otf
    fonts-noto-core fonts-noto-color-emoji fonts-gargi fonts-nanum
)

list=
if [ "${1:-}" = --list ]; then
    list=1
    shift
fi
case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: tools/setup.sh [--list] [run|test]" >&2
    exit 2
    ;;
esac

if [ -n "$list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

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
