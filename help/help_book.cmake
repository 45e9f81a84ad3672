# cmake -DMODULE=... -DFROM=name -DHELP_BOOK=.../ZDT.HLP -P help_book.cmake
# Copies the help book's single module to ZDT.HLP and makes its links name
# ZDT.HLP, so that a link inside the help stays inside the help wherever the
# reader finds it.
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "zdk wrote no ${MODULE}")
endif()
file(READ "${MODULE}" text)
string(ASCII 17 linkStart)
string(REPLACE "${linkStart}${FROM}," "${linkStart}ZDT.HLP," text "${text}")
file(WRITE "${HELP_BOOK}.new" "${text}")
file(RENAME "${HELP_BOOK}.new" "${HELP_BOOK}")
