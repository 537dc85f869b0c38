# The Debian package (cpack -G DEB, as scripts/package.sh runs it): one
# package "orvane" with the program, the library and its development files.
# Its dependencies are worked out from the binaries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clock and free-memory window with a screen saver for X11")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "clock and free-memory window with a screen saver for X11
 orvane keeps a small borderless window on the desktop that shows the date
 and time in the user's national format and the free memory in KiB. Its
 About box is also the editor of every setting.
 .
 It loads the screen saver library libtessmir, which sees all input of the
 X server, counts a delay down and blanks the screen, and brings it back on
 any input. The top-right corner of the screen blanks at once; the
 bottom-right corner holds the count. The library, its header and its
 pkg-config file are included for other programs.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shlibs file and the ldconfig trigger of a package that ships a public
# shared library.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_STRIP_FILES ON)
# Absolute destinations (/etc/xdg/autostart) land in the package as they are.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
