# The Debian package: `cpack -G DEB` in the build folder makes
# qolt_<version>-1_<arch>.deb from exactly what `cmake --install` installs.
# dpkg-shlibdeps works out Depends from the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Marlith products")
set(CPACK_PACKAGE_CONTACT "Marlith products <qolt@marlith.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preview TrueType font files and install the ones you choose")
set(CPACK_PACKAGE_DESCRIPTION
    "Qolt is a small font previewer for the desktop. Drop TrueType files on its
window, or name them on its command line, and each file gets a block with
its family name, file name, copyright notice and a sample line drawn in the
font itself. Mark the files you want; when the window closes or a new set is
dropped, Qolt asks once and installs the marked files into the user's fonts
folder, or registers them where they lie.

The package also holds qolt-info, which prints the naming table of font
files as JSON lines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION fonts)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without qt6-wayland Qt draws through XWayland on a Wayland desktop; without
# IPAPGothic the dialogs and the information lines fall to the default
# sans-serif, and CJK names show boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-ipafont-gothic")
# Faces that complete the information lines' names in other scripts: Indic,
# Arabic, Hebrew and the rest, Hangul and Chinese, emoji.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://marlith.example)
include(CPack)
