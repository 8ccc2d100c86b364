# Debian packages of the library, made by CPack (`scripts/package`): libvesk2 holds the shared
# library, libvesk-dev what building against it needs. CPack builds them from the install
# components of graphics/CMakeLists.txt, so the packages hold exactly what `cmake --install`
# installs; dpkg-shlibdeps finds libvesk2's dependencies from the library itself.
include(GNUInstallDirs)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VENDOR "The Vesk developers")
set(CPACK_PACKAGE_CONTACT "The Vesk developers <maintainers@users.noreply.c-seed-892e7f48.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install into the staging folder through DESTDIR, so that the install scripts see the real prefix
# (/usr) and vesk.pc gets no run path.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vesk.invalid/")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvesk${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# A shlibs file (for packages built against this one) and the trigger that refreshes the
# loader's cache.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/triggers)
# libcups is opened when a program first prints, so dpkg-shlibdeps cannot see it; emoji are
# drawn in colour from the machine's emoji font when it has one. (FriBiDi, like the other
# libraries, is found by dpkg-shlibdeps.)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libcups2, fonts-noto-color-emoji")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "immediate-mode graphics windows for console programs\n\
Vesk gives console programs graphics windows: a program opens a window, sets\n\
colours, draws lines, shapes, filled bars and text, and never handles a window\n\
event. Each window runs its own message loop on a thread of its own and\n\
repaints itself from off-screen pages. Windows are GTK 3 windows on a desktop;\n\
without a display they live in memory.\n\
.\n\
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvesk-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libvesk${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "immediate-mode graphics windows for console programs (development files)\n\
Vesk gives console programs graphics windows: a program opens a window, sets\n\
colours, draws lines, shapes, filled bars and text, and never handles a window\n\
event. Each window runs its own message loop on a thread of its own and\n\
repaints itself from off-screen pages.\n\
.\n\
This package holds the header <vesk/graphics.h>, the link to the library and\n\
the files that pkg-config and CMake's find_package(vesk) read.")

# Every Debian package carries its copyright and a compressed changelog in its documentation
# folder (changelog.gz: the packages are native, their version is the library's).
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND gzip -9n -c ${packaging_dir}/changelog > ${changelog}
  DEPENDS ${packaging_dir}/changelog VERBATIM)
add_custom_target(vesk_changelog ALL DEPENDS ${changelog})
foreach(component runtime development)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${packaging_dir}/copyright ${changelog}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
