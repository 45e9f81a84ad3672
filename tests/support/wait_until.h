// Waits for something another process does (a command has started, has
// ended), instead of sleeping for a time that a loaded machine may exceed.
// Only tests include this.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

// True once ready() is, polled every 10 ms for up to ten seconds.
template <typename Ready>
bool WaitUntil(Ready ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    usleep(10 * 1000);
  }
  return ready();
}

// True once the file exists.
inline bool WaitForFile(const std::string& path) {
  return WaitUntil([&] { return std::filesystem::exists(path); });
}

}  // namespace test_support
