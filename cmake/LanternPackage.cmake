# Installing as Linux programs are installed: manual pages and the bash
# completion beside the programs, and a Debian package (cpack -G DEB, or the
# "package" target) built from the same install rules.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(LANTERN_PACKAGE_MAINTAINER "Lantern developers <lantern@lantern.example.org>"
    CACHE STRING "Maintainer named by the Debian package and its copyright file")
set(lantern_debian_revision 1)

find_program(LANTERN_GZIP gzip REQUIRED)

# Manual pages, with the version filled in, gzip-compressed as man-db reads
# them; -n keeps the name and time out of the archive so that builds agree.
set(lantern_man_outputs)
foreach(page lantern.1 lantern-qbn.1)
    set(VERSION ${PROJECT_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/data/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    add_custom_command(
        OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
        COMMAND ${LANTERN_GZIP} -9 -n -k -f ${CMAKE_BINARY_DIR}/man/${page}
        DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
        COMMENT "Compressing the manual page ${page}"
        VERBATIM)
    list(APPEND lantern_man_outputs ${CMAKE_BINARY_DIR}/man/${page}.gz)
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION share/man/man1)
endforeach()

# The Debian changelog names the package's version; a release that moves the
# project's version without a changelog entry would ship a false one.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog lantern_changelog_top LIMIT_COUNT 1)
set(lantern_package_version ${PROJECT_VERSION}-${lantern_debian_revision})
if(NOT lantern_changelog_top MATCHES "^lantern \\(${lantern_package_version}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with '${lantern_changelog_top}': add an "
                        "entry for lantern (${lantern_package_version}) at its top")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog.Debian
               COPYONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz
    COMMAND ${LANTERN_GZIP} -9 -n -k -f ${CMAKE_BINARY_DIR}/doc/changelog.Debian
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.Debian
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright
               @ONLY)
add_custom_target(lantern_unix_docs ALL DEPENDS ${lantern_man_outputs}
                                                ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz
        DESTINATION share/doc/lantern)

# bash-completion loads completions/NAME on the first Tab after NAME.
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/lantern-qbn
        DESTINATION share/bash-completion/completions)

# The Debian package ----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lantern)
set(CPACK_PACKAGE_VENDOR "The Lantern developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LANTERN_PACKAGE_MAINTAINER})
# The DEB generator installs into /usr.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the binary quest files of a role-playing game")
set(CPACK_PACKAGE_DESCRIPTION
    "Lantern opens the binary quest files (.qbn) of a classic role-playing game\n"
    "and shows each of their sections (items, NPCs, locations, lengths, mobs,\n"
    "codes and flags) as a list of records. A modder edits the fields in\n"
    "hexadecimal edits and lists of known values, sees the names behind the\n"
    "32-bit variable hashes and writes the file back byte for byte.\n"
    "\n"
    "The command-line companion lantern-qbn checks, dumps, compares, lints,\n"
    "exports and imports quest files and computes variable hashes.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${lantern_debian_revision})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LANTERN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LANTERN_REPOSITORY_URL})
# The libraries the programs link come from dpkg-shlibdeps; the Qt platform
# plugins are loaded at run time, which it cannot see, and without them the
# editor cannot open a window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Directories 0755 and control files 0644 whatever the umask of the build
# (installed files get their modes from the install rules).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A source archive of the tree as committed, without build folders.
set(CPACK_SOURCE_GENERATOR TGZ)
# (Regular expressions written twice escaped: CPack reads them back as CMake
# strings.)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/\\\\.cache/")
include(CPack)
