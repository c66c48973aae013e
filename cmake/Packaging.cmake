# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The Debian package: `cpack -G DEB` in a build folder; it installs below /usr whatever the
# build's own installation prefix.
# Its Depends are what dpkg-shlibdeps finds the programs linked against (Qt 6 Widgets, libasound,
# libjack, libudev, the C++ runtime; Qt's X11 and offscreen platform plugins come with its GUI
# library) plus the window's metric-compatible face, which the window loads without linking.
# Wayland sessions run it natively with Qt's Wayland plugin, through XWayland without it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrix-q7-editor)
set(CPACK_PACKAGE_VENDOR "The Tavrix-Q7 editor developers")
set(CPACK_PACKAGE_CONTACT "The Tavrix-Q7 editor developers <editor@tavrix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the Tavrix-Q7 USB MIDI pad controller")
# One string: set() would join several into a list, whose ";" then begins the lines. Lines of
# at most 79 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Configures the Tavrix-Q7, a USB MIDI controller with sixteen pads, one slider
and four knobs: the MIDI message of every control, its channel and name, and
the device's global settings. Keeps them in .cus preset files, exchanges them
with the device over the ALSA sequencer or JACK and shows incoming MIDI.
Includes tavrix-q7-cli, the same commands without a window, and tavrix-q7-sim,
a simulator of the device.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVRIX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2, fluidsynth")
include(CPack)
