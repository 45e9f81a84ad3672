// File, path and string utilities shared by the reader, the builder and the
// index builder.  Names may use "\" or "/" as separators; the host has no
// drives, so CurrentDrive is empty and a drive search tries nothing.
#pragma once

#include <string>

namespace common {

std::string CurrentDrive();
// The working directory, ending in "/".
std::string CurrentDirectory();
// Trims name in place; 1 when the file can be opened for reading, else 0.
int FileExists(std::string& name);
// FileExists for callers that keep their name as it is: true when the
// trimmed name can be opened for reading.
bool FileReadable(const std::string& name);
// Deletes every file matching name (wildcards * and ? in the last component);
// every error is ignored.
void DeleteFile(const std::string& name);
// The name after its last separator ("\" or "/"), then after its last ":".
std::string StripPath(const std::string& name);
// The directory prefix under which the file exists: its own directory part,
// the current directory, the PATH directories; "" when none.
std::string FindFileDirectory(const std::string& name);
// path relative to directory, in capitals; the whole trimmed capitalised path
// when directory does not occur in it.
std::string RelativeToDirectory(const std::string& path, const std::string& directory);
int CountOccurrences(const std::string& text, const std::string& pattern);

}  // namespace common
