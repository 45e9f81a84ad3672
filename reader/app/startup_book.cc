#include "reader/app/startup_book.h"

#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"

namespace zdt {

std::string BookNameOfArgument(const std::string& argument) {
  const std::string directory = host::Trim(argument);
  if (directory.empty() || !host::DirectoryExists(directory)) return argument;
  std::string dir = directory;
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  std::string configured;
  try {
    host::TextInput in(dir + "ZDT.CFG");
    std::string line;
    if (in.ReadLine(line)) configured = host::Trim(line);
  } catch (const host::RunError&) {
    // No configuration that can be read: the book ZDT, as without one.
  }
  if (configured.empty()) return dir + "ZDT";
  // The builder writes the contents' name alone; a name with a folder of
  // its own is still read from inside the directory, unless it is absolute.
  return configured[0] == '/' ? configured : dir + configured;
}

}  // namespace zdt
