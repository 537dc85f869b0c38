# The Debian package (cpack -G DEB, as scripts/package.sh runs it): one
# package "orvane" with the program, the library and its development files.
# Its dependencies are worked out from the binaries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clock and free-memory window with a screen saver for X11")
# CPack puts the summary above this and indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "orvane keeps a small borderless window on the desktop that shows the date
and time in the user's national format and the free memory in KiB. Its
About box is also the editor of every setting.

It loads the screen saver library libtessmir, which sees all input of the
X server, counts a delay down and blanks the screen, and brings it back on
any input. The top-right corner of the screen blanks at once; the
bottom-right corner holds the count. The library, its header and its
pkg-config file are included for other programs.")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A package that ships a public shared library has a shlibs file and refreshes
# the library cache through the ldconfig trigger; CPack's own maintainer
# scripts would call ldconfig directly, so ours (which do nothing) stand in.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm
    ${CMAKE_CURRENT_LIST_DIR}/debian/triggers ${CMAKE_CURRENT_LIST_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Absolute destinations (/etc/xdg/autostart) land in the package as they are.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
