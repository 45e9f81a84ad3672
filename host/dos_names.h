// DOS names on the Linux file system.
//
// The programs write and compare names in capitals with backslashes, as on
// DOS.  Every file access goes through this resolver:
//   - "\" is read as "/";
//   - a name that begins with a letter and ":" names a drive, which the host
//     does not have: it names no file;
//   - a name that exists as written is used as written; otherwise each path
//     component is matched against its directory case-insensitively (ASCII
//     letters only); among several matches the first in byte order wins;
//   - a created file takes the name as written unless a file matching it
//     case-insensitively exists in the (resolved) directory: that file is
//     replaced, as DOS would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Backslashes become slashes; nothing else changes.
std::string ToHostSeparators(std::string_view name);

bool NamesADrive(std::string_view name);

// The host path of an existing file, directory or device, or nothing.
std::optional<std::string> ResolveExisting(std::string_view name);

// The host path at which a file of this name is to be created or replaced.
// Throws RunError 76 when the directory part does not exist, 64 for an
// empty name or one that names a drive.
std::string ResolveForCreate(std::string_view name);

// The host path at which a new file of this name is to be created when the
// directory holds nothing under the name or a twin of it in another letter
// case, as the directory's listing shows it; nothing otherwise, or when the
// directory part names no directory.  Unlike ResolveForCreate it never looks
// up the name itself: a look for a name that is not there waits while
// another thread is creating a file in the directory.  Throws as
// ResolveForCreate does.
std::optional<std::string> ResolveFreeName(std::string_view name);

// Tells the resolver that this process has just created (added = true) or
// removed the file at host path, so that its cached listing of the directory
// stays valid.  The file layer calls it after every such change.
void NoteDirectoryEntry(const std::string& hostPath, bool added);

// The same for a change made by change (true when it made it) on another
// thread than the program's own: while it runs, the program trusts its
// listings of a directory found changed, rather than reading it again for a
// change its listing is about to be told of.
bool ChangeDirectoryEntry(const std::string& hostPath, bool added, const std::function<bool()>& change);

// ASCII-only case-insensitive equality of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace host
