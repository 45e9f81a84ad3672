// The command line of zdkbook:
//
//   zdkbook SOURCE... -o DIR [--break N] [--id ID] [--width N]
//           [--pictures 16|256|auto] [--keywords headings] [--strict]
//           [--keep-lines] [--warnings FILE] [-v]
//
// The conversion options are zdkobj's; --break and --id are the builder's
// break level (0, the default, lets it choose) and file identifier.
#pragma once

#include <string>

#include "tools/zdkobj/command_line.h"

namespace zdkbook {

struct BookArguments {
  zdkobj::Arguments conversion;  // its files are the sources
  std::string directory;         // as given
  int breakLevel = 0;
  std::string id;  // "" for the builder's default
  bool help = false;
  std::string problem;
};

BookArguments ParseBookArguments(int argc, char** argv);

extern const char* const kBookUsage;

}  // namespace zdkbook
