// What the process may use of the machine: its processors, the programs on
// its PATH, the width of the terminal it writes to.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The processors this process may run on: its affinity mask (taskset,
// cpusets), cut to what a CPU quota of its cgroup allows; at least 1.
unsigned UsableProcessors();

// The path of an executable program called name in a directory of PATH, or
// "" when there is none.  A name holding "/" is taken as it stands.
std::string FindOnPath(std::string_view name);

// The columns of the terminal standard output goes to; 0 when it is none.
int StdoutColumns();

}  // namespace host
