# The installed program and its package. On Linux, the Debian package of both
# programs: cpack in a build folder makes queltra_<version>_amd64.deb, the version
# being the project()'s. Its dependencies are what dpkg-shlibdeps finds the programs
# linked against, plus what they load at run time: Qt's MySQL/MariaDB driver and the
# fonts the DANFE is drawn with. On Windows, a folder holding both programs, the Qt
# libraries and plugins windeployqt picks, and the Liberation fonts, packed by NSIS
# (or WiX) into an installer.
set(CPACK_PACKAGE_NAME queltra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Who answers for the package: its Maintainer field. The default is the project's own
# address; whoever builds a package of their own names themselves.
set(QUELTRA_MANTENEDOR "QUELTRA Desenvolvimento <queltra@queltra.com.br>" CACHE STRING
    "Maintainer of the package, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${QUELTRA_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arquivo de NF-e em MySQL/MariaDB, com impressão do DANFE")
# The package's long description, one paragraph per list item (lines under 80).
set(CPACK_PACKAGE_DESCRIPTION [=[
O QUELTRA guarda notas fiscais eletrônicas (arquivos XML de NF-e, leiautes
2.00, 3.10 e 4.00) numa tabela de um banco MySQL ou MariaDB, cada nota uma vez
pela sua chave de acesso, e imprime seus DANFEs.

O programa queltra abre a janela do arquivo: importa pastas de XML, encontra
qualquer nota enquanto se digita seu número ou sua chave, filtra por emitente,
destinatário e data, mostra e imprime o DANFE, exporta o XML guardado e confere
as assinaturas digitais.

O programa queltra-cli faz o mesmo sem janela, para scripts: ler, importar,
buscar, danfe (PDF ou impressora), verificar e exportar.

O servidor de banco de dados pode estar nesta máquina ou em outra; os arquivos
sys.txt, banco.txt e queltra.ini dizem qual é (veja queltra-cli(1)).]=])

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

  # The manual pages and the package's changelog go in compressed as Debian wants
  # them: at the highest level, without the file's name and time in the header, so
  # the same sources always make the same bytes.
  find_program(QUELTRA_GZIP gzip REQUIRED)
  set(_comprimidos)
  foreach(_par IN ITEMS "man/queltra.1;share/man/man1" "man/queltra-cli.1;share/man/man1"
                        "changelog;share/doc/queltra")
    list(GET _par 0 _fonte)
    list(GET _par 1 _destino)
    get_filename_component(_nome ${_fonte} NAME)
    set(_saida ${PROJECT_BINARY_DIR}/pacote/${_nome}.gz)
    add_custom_command(OUTPUT ${_saida}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${_fonte}
              ${PROJECT_BINARY_DIR}/pacote/${_nome}
      COMMAND ${QUELTRA_GZIP} -9nf ${PROJECT_BINARY_DIR}/pacote/${_nome}
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${_fonte}
      VERBATIM)
    list(APPEND _comprimidos ${_saida})
    install(FILES ${_saida} DESTINATION ${_destino})
  endforeach()
  add_custom_target(pacote_comprimidos ALL DEPENDS ${_comprimidos})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/queltra)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, fonts-liberation, fonts-dejavu-core")
  # Wanted, not needed: the server may run on another machine, and Qt's translations
  # hold the Portuguese of Qt's own dialogs and buttons.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mariadb-server, qt6-translations-l10n")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
endif()
include(CPack)
