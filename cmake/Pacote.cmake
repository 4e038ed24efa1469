# The installed program and its package. On Linux, the Debian package of both
# programs: cpack in a build folder makes queltra_<version>_amd64.deb, the version
# being the project()'s. Its dependencies are what dpkg-shlibdeps finds the programs
# linked against, plus what they load at run time: Qt's MySQL/MariaDB driver and the
# fonts the DANFE is drawn with. On Windows, a folder holding both programs, the Qt
# libraries and plugins windeployqt picks, and the Liberation fonts, packed by NSIS
# (or WiX) into an installer.
set(CPACK_PACKAGE_NAME queltra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QUELTRA <queltra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arquivo de NF-e em MySQL/MariaDB, com impressão do DANFE")

if(WIN32)
  install(TARGETS queltra queltra-cli RUNTIME DESTINATION .)

  # Windows has no system copy of the Liberation faces; the installer carries them
  # (SIL Open Font License, whose text goes with them) beside the executables.
  set(QUELTRA_FONTES_LIBERATION "" CACHE PATH
      "Folder holding the Liberation*.ttf files (and their LICENSE) to install beside the programs")
  if(NOT QUELTRA_FONTES_LIBERATION)
    message(FATAL_ERROR "Set QUELTRA_FONTES_LIBERATION to the folder of the Liberation .ttf files")
  endif()
  file(GLOB _fontes ${QUELTRA_FONTES_LIBERATION}/Liberation*.ttf)
  if(NOT _fontes)
    message(FATAL_ERROR "No Liberation*.ttf in ${QUELTRA_FONTES_LIBERATION}")
  endif()
  install(FILES ${_fontes} DESTINATION .)
  file(GLOB _licenca ${QUELTRA_FONTES_LIBERATION}/LICENSE* ${QUELTRA_FONTES_LIBERATION}/OFL*)
  if(_licenca)
    install(FILES ${_licenca} DESTINATION . RENAME LICENSE-Liberation.txt)
  endif()

  # The Qt libraries, platform and SQL driver plugins the programs load, copied beside
  # them once they are installed. windeployqt sits beside qmake in Qt's bin folder.
  get_target_property(_qmake Qt6::qmake IMPORTED_LOCATION)
  get_filename_component(_qt_bin ${_qmake} DIRECTORY)
  find_program(QUELTRA_WINDEPLOYQT windeployqt HINTS ${_qt_bin} REQUIRED)
  install(CODE "
    foreach(_programa queltra.exe queltra-cli.exe)
      execute_process(
        COMMAND \"${QUELTRA_WINDEPLOYQT}\" --no-translations --compiler-runtime
                \"\${CMAKE_INSTALL_PREFIX}/\${_programa}\"
        RESULT_VARIABLE _falhou)
      if(_falhou)
        message(FATAL_ERROR \"windeployqt failed for \${_programa}\")
      endif()
    endforeach()
  ")

  set(CPACK_GENERATOR NSIS)
  find_program(_wix candle)
  if(_wix)
    list(APPEND CPACK_GENERATOR WIX)
  endif()
  set(CPACK_PACKAGE_VENDOR QUELTRA)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY QUELTRA)
  set(CPACK_PACKAGE_EXECUTABLES queltra QUELTRA)
  set(CPACK_NSIS_DISPLAY_NAME QUELTRA)
  set(CPACK_NSIS_PACKAGE_NAME QUELTRA)
  set(CPACK_NSIS_INSTALLED_ICON_NAME queltra.exe)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # The upgrade code stays the same from version to version, so a new installer
  # replaces the old one instead of installing beside it.
  set(CPACK_WIX_UPGRADE_GUID 6A0F2D1C-5B7E-4E39-9C3A-2F8D4B1E7A55)
  set(CPACK_WIX_PROGRAM_MENU_FOLDER QUELTRA)
else()
  install(TARGETS queltra queltra-cli RUNTIME DESTINATION bin)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/queltra.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/queltra.svg DESTINATION share/icons/hicolor/scalable/apps)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, fonts-liberation, fonts-dejavu-core")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
endif()
include(CPack)
