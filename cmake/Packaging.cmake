# Install rules and the Debian packages. Two packages: "memorato", the training program with
# its help, desktop entry and icons; "libpagino", the printer-services library with its
# header and reference driver. They are independent deliverables (neither uses the other),
# and applications that only want PAGINO should not pull in Qt.

set(MEMORATO_DATADIR ${CMAKE_INSTALL_DATADIR}/memorato)

if(TARGET memorato)
    install(TARGETS memorato RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT memorato)
    install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/memorato-start
            DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT memorato)
    configure_file(${CMAKE_SOURCE_DIR}/data/memorato.desktop.in
                   ${CMAKE_BINARY_DIR}/generated/memorato.desktop @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/generated/memorato.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT memorato)
    install(FILES ${CMAKE_SOURCE_DIR}/data/Daten.Txt DESTINATION ${MEMORATO_DATADIR}
            COMPONENT memorato)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/memorato
            COMPONENT memorato)
    foreach(size IN LISTS MEMORATO_ICON_SIZES)
        install(FILES ${CMAKE_BINARY_DIR}/generated/icons/memorato-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME memorato.png COMPONENT memorato)
    endforeach()
    install(FILES ${CMAKE_SOURCE_DIR}/data/pictures/memorato.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            COMPONENT memorato)
endif()

set(CPACK_PACKAGE_NAME memorato)
set(CPACK_PACKAGE_VENDOR "Memorato-Entwickler")
set(CPACK_PACKAGE_CONTACT "Memorato-Entwickler <kontakt@memorato.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package names its own synopsis (first line of its description below).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY IGNORE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_COMPONENTS_ALL memorato libpagino)

set(CPACK_DEBIAN_MEMORATO_PACKAGE_NAME memorato)
set(CPACK_DEBIAN_MEMORATO_PACKAGE_SECTION education)
# Loaded at run time rather than linked, so shlibdeps cannot see them: the SVG plugins
# draw the pictures, Liberation Sans gives the captions their metrics, xdg-open opens links.
set(CPACK_DEBIAN_MEMORATO_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_MEMORATO_PACKAGE_RECOMMENDS "qt6-translations-l10n, sound-theme-freedesktop")
# The first line is the package's synopsis.
set(CPACK_DEBIAN_MEMORATO_DESCRIPTION "Gedächtnistrainer Memorato
Texte merken und aus dem Gedächtnis eintippen, benotet wie in der Schule.")

set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_NAME libpagino)
set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBPAGINO_DESCRIPTION "Druckerdienste PAGINO
Druckerliste, Standarddrucker, Geräteeigenschaften und Gerätemodus aus WIN.INI.")

# The CUPS driver shipped with the library serves the print system's queues.
set(CPACK_DEBIAN_LIBPAGINO_PACKAGE_SUGGESTS "cups-daemon")

include(CPack)
