# The Debian package of both programs: cpack in a build folder makes
# queltra_<version>_amd64.deb, the version being the project()'s. Its dependencies
# are what dpkg-shlibdeps finds the programs linked against, plus what they load at
# run time: Qt's MySQL/MariaDB driver and the fonts the DANFE is drawn with.
install(TARGETS queltra queltra-cli RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/queltra.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/queltra.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME queltra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QUELTRA <queltra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arquivo de NF-e em MySQL/MariaDB, com impressão do DANFE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, fonts-liberation, fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
