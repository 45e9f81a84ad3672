// zdk: builds a compiled book from an object file (see builder/builder.h).
#include <string>
#include <vector>

#include "builder/builder.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  builder::HostConsole console;
  return builder::RunBuilder(arguments, console);
}
