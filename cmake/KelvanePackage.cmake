# The Debian package, built by CPack from what `cmake --install` installs (scripts/package).
# Its library dependencies come from the binaries through dpkg-shlibdeps; what is loaded at
# run time without being linked (the Qt window system plugins, the Japanese font with its
# fontconfig setup) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "kelvane developers")
set(CPACK_PACKAGE_CONTACT "kelvane developers <kelvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run-time engine for Japanese visual novels")
# The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kelvane plays Japanese visual novels: layered pictures, text typed into a
message window, choices, voices and music, 30 save slots, skip and auto modes,
a message log and extras. A short demo story comes with it and starts from the
desktop menu.
.
For game authors it brings kelvane-tool, which packs archives and assembles
and disassembles scripts, and a headless runner that plays a game on a
virtual clock with scripted input.")
# Not "games": Debian keeps that section for programs in /usr/games, and kelvane is an engine
# in /usr/bin that plays games which come on their own.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, fontconfig")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
