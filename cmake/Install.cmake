# The installed kit, and its Debian package (cpack -G DEB):
#   bin/                 the kit's programs
#   share/zdk/           the reader's help files, which zdk copies into books
#   share/man/man1/      a manual page for each program, compressed
#   share/doc/zdk/       the copyright (from LICENSE) and the changelog
#   share/doc/zdk/guide/ the kit's guide as a book, for zdt to open
# zdk finds the reader's files beside itself, then in ../share/zdk; zdt finds
# its help files the same way (kit_config.h has the relative paths).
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

# The manual pages, compressed as Debian has them (gzip -9n: no name, no
# time, so the same page gives the same bytes).
find_program(ZDK_GZIP gzip REQUIRED)
set(man_pages)
foreach(program ${ZDK_KIT_PROGRAMS})
  set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
  if(EXISTS ${page})
    set(packed ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_BINARY_DIR}/man/${program}.1
      COMMAND ${ZDK_GZIP} -9nf ${CMAKE_BINARY_DIR}/man/${program}.1
      DEPENDS ${page}
      VERBATIM)
    list(APPEND man_pages ${packed})
  endif()
endforeach()
add_custom_target(zdk_man_pages ALL DEPENDS ${man_pages})

# Who answers for the Debian package, in its Maintainer field and the
# changelog.  By default the person building it, found as the Debian tools
# find them: DEBFULLNAME and DEBEMAIL (or EMAIL), else git's user.name and
# user.email.
set(maintainer_name "$ENV{DEBFULLNAME}")
set(maintainer_mail "$ENV{DEBEMAIL}")
if(NOT maintainer_mail)
  set(maintainer_mail "$ENV{EMAIL}")
endif()
find_program(ZDK_GIT git)
foreach(field name mail)
  if(NOT maintainer_${field} AND ZDK_GIT)
    set(key user.name)
    if(field STREQUAL mail)
      set(key user.email)
    endif()
    execute_process(COMMAND ${ZDK_GIT} config ${key} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE maintainer_${field} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endforeach()
if(NOT maintainer_name)
  set(maintainer_name "The ZDK developers")
endif()
set(ZDK_MAINTAINER "${maintainer_name} <${maintainer_mail}>" CACHE STRING
  "Maintainer of the Debian package: \"Name <address>\"")
if(NOT ZDK_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(WARNING "ZDK_MAINTAINER is \"${ZDK_MAINTAINER}\": the Debian package needs a name and a "
    "mail address (-DZDK_MAINTAINER=\"Name <address>\", or set DEBFULLNAME and DEBEMAIL)")
endif()

# The package's documents: its copyright file, in Debian's machine-readable
# form, made from LICENSE, and the changelog, compressed.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(copyright_holder)
set(license_text)
set(in_text OFF)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(copyright_holder "${CMAKE_MATCH_1}")
    set(in_text ON)
  elseif(in_text)
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
set(docs ${CMAKE_BINARY_DIR}/packaging)
file(WRITE ${docs}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: zdk\n\n"
  "Files: *\n"
  "Copyright: ${copyright_holder}\n"
  "License: Expat\n"
  "${license_text}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${docs}/changelog @ONLY)
add_custom_command(OUTPUT ${docs}/changelog.gz
  COMMAND ${ZDK_GZIP} -9nkf ${docs}/changelog
  DEPENDS ${docs}/changelog
  VERBATIM)
add_custom_target(zdk_package_docs ALL DEPENDS ${docs}/changelog.gz)

# What the kit needs to run and to build the sample book, without the tests:
# what ./run builds.
set(kit_parts ${ZDK_KIT_PROGRAMS})
foreach(part zdt_popup_help zdt_help_book sample_guide zdk_man_pages zdk_package_docs)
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
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package is named zdk (the project zdkit): its documents go where
# Debian looks for that package's.
set(ZDK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zdk)
install(FILES ${docs}/copyright ${docs}/changelog.gz DESTINATION ${ZDK_DOC_DIR})
# The guide without the copies of the programs and help files that every
# book carries: the installed ones stand beside it.
if(TARGET sample_guide)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/guide/book/ DESTINATION ${ZDK_DOC_DIR}/guide
    PATTERN zdt EXCLUDE PATTERN zdtp EXCLUDE PATTERN ZDT.HLP EXCLUDE PATTERN ZDTPOP.HLP EXCLUDE)
endif()

set(CPACK_PACKAGE_NAME zdk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZDK kit")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZDK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hypertext book kit for the terminal")
# One text: a semicolon would split it into a list.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Write a book as plain text (zdkobj), build it into a self-contained book\n"
  "directory (zdk), index it (zdkindex) and read it in a full-screen terminal\n"
  "reader (zdt) with menus, mouse, links, contents, keyword index, history,\n"
  "bookmarks, notepad, search, printing and saving. The picture viewer zdtp\n"
  "shows the book's PCX pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs stripped, whatever the build type.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# The shared libraries the programs link (ncurses, chafa, glib, libpng, the
# C and C++ runtimes), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp, the reader's default printer command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
