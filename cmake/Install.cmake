# The installed kit, and its Debian package (cpack -G DEB):
#   bin/               the kit's programs
#   share/zdk/         the reader's help files, which zdk copies into books
#   share/man/man1/    a manual page for each program
# zdk finds the reader's files beside itself, then in ../share/zdk; zdt finds
# its help files the same way (kit_config.h has the relative path).
#
# The kit's programs are those a user runs; the other programs of bin/
# (zdkpop, zdkpcx, zdkhelp, ui_demo) only make the kit's own files and tests.
set(ZDK_KIT_PROGRAMS)
foreach(program zdkobj zdkbook zdk zdkindex zdt zdtp)
  if(TARGET ${program})
    list(APPEND ZDK_KIT_PROGRAMS ${program})
  endif()
endforeach()

# Every book gets its own copy of zdt and zdtp: a release build strips them.
foreach(program ${ZDK_KIT_PROGRAMS})
  target_link_options(${program} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endforeach()

# What the kit needs to run and to build the sample book, without the tests:
# what ./run builds.
set(kit_parts ${ZDK_KIT_PROGRAMS})
foreach(part zdt_popup_help zdt_help_book sample_guide)
  if(TARGET ${part})
    list(APPEND kit_parts ${part})
  endif()
endforeach()
add_custom_target(kit)
add_dependencies(kit ${kit_parts})

install(TARGETS ${ZDK_KIT_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(help ZDT.HLP ZDTPOP.HLP)
  install(FILES ${ZDK_BIN_DIR}/${help} DESTINATION ${CMAKE_INSTALL_DATADIR}/zdk OPTIONAL)
endforeach()
foreach(program ${ZDK_KIT_PROGRAMS})
  if(EXISTS ${PROJECT_SOURCE_DIR}/man/${program}.1)
    install(FILES ${PROJECT_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

set(CPACK_PACKAGE_NAME zdk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZDK kit")
set(CPACK_PACKAGE_CONTACT "ZDK kit developers <zdk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hypertext book kit for the terminal")
# One text: a semicolon would split it into a list.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Write a book as plain text (zdkobj), build it into a self-contained book\n"
  "directory (zdk), index it (zdkindex) and read it in a full-screen terminal\n"
  "reader (zdt) with menus, mouse, links, contents, keyword index, history,\n"
  "bookmarks, notepad, search, printing and saving. The picture viewer zdtp\n"
  "shows the book's PCX pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# The shared libraries the programs link (ncurses, chafa, glib, libpng, the
# C and C++ runtimes), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp, the reader's default printer command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
