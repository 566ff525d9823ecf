# `cmake --install`: the program in its own folder, Resources/ in the data folder, the
# command on the PATH, and the desktop entry, icon and document type that
# let file managers open .fvd files with it.
include(GNUInstallDirs)
set(FAVELS_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/favels)
set(FAVELS_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/favels)

install(TARGETS Favels RUNTIME DESTINATION ${FAVELS_INSTALL_PROGRAM_DIR})
# The rendered pictures are build products beside their sources; the generator of the
# shipped documents is not data.
install(DIRECTORY Resources DESTINATION ${FAVELS_INSTALL_DATA_DIR}
  PATTERN "*.cpp" EXCLUDE PATTERN ".gitignore" EXCLUDE)
install(FILES install/favels.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES install/favels-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME favels.xml)
install(FILES Resources/ui/appIcon2.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
  RENAME favels.png)

# The program works in its own folder and reads Resources/ there: the data folder is
# linked beside it, and the command on the PATH is a link to it.
file(RELATIVE_PATH resources_link /prefix/${FAVELS_INSTALL_PROGRAM_DIR} /prefix/${FAVELS_INSTALL_DATA_DIR}/Resources)
file(RELATIVE_PATH program_link /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${FAVELS_INSTALL_PROGRAM_DIR}/Favels)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ${resources_link} \"\${root}/${FAVELS_INSTALL_PROGRAM_DIR}/Resources\" SYMBOLIC)
  file(CREATE_LINK ${program_link} \"\${root}/${CMAKE_INSTALL_BINDIR}/Favels\" SYMBOLIC)
")

# A package's own triggers refresh the desktop's caches; a direct install does it here.
install(CODE "
  if(NOT \"\$ENV{DESTDIR}\")
    find_program(FAVELS_UPDATE_MIME update-mime-database)
    find_program(FAVELS_UPDATE_DESKTOP update-desktop-database)
    if(FAVELS_UPDATE_MIME)
      execute_process(COMMAND \${FAVELS_UPDATE_MIME} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\")
    endif()
    if(FAVELS_UPDATE_DESKTOP)
      execute_process(COMMAND \${FAVELS_UPDATE_DESKTOP} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    endif()
  endif()
")
