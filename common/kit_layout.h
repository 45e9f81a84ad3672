// Where the kit keeps its own files: the reader's help files (ZDT.HLP,
// ZDTPOP.HLP) and the programs zdk copies into every book (zdt, zdtp).
// A build keeps them all in one folder beside the programs; an installed kit
// keeps the programs in bin/ and the help files in share/zdk/.
#pragma once

#include <string>

namespace common {

// The installed kit's data folder seen from the folder of its programs
// ("/usr/bin/" gives "/usr/share/zdk/"), ending in "/"; "" when programDir is
// "" (the program's folder is unknown).
std::string KitDataDirectory(const std::string& programDir);

// The folder of the kit's guide, a book whose contents are ZDT.TOC: the
// installed one beside the data folder, else the one built in the build
// tree; "" when neither is there (or programDir is "").
std::string KitGuideDirectory(const std::string& programDir);

// The folder of the kit file name: programDir when the file is there (a
// build, or a kit unpacked into one folder), else the data folder when it is
// there, else programDir.
std::string KitFileDirectory(const std::string& programDir, const std::string& name);

}  // namespace common
