// zdk: builds a compiled book from an object file (see builder/builder.h).
#include <string>
#include <vector>

#include "builder/builder.h"
#include "host/console_port.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  host::StandardConsole console;
  return builder::RunBuilder(arguments, console);
}
