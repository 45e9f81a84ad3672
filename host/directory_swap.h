// Replacing a whole directory by another in one step, and the pieces a
// program needs to do it safely across a crash: the identity of a directory
// (device and inode, which a rename keeps), a marker file held by a lock for
// as long as its run lasts, and removing a tree.
//
// Names here are host paths as given: no DOS-name resolution, nothing
// followed unless said.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

// A file's device and inode: what stays the same when it is renamed.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
  bool operator==(const FileIdentity& o) const {
    return known && o.known && device == o.device && inode == o.inode;
  }
};

// The identity of path itself (a symbolic link is not followed); not known
// when there is nothing.
FileIdentity IdentityOf(const std::string& path);
// True when something (anything, a dangling link too) stands at path.
bool PathExists(const std::string& path);
// True when path itself is a directory (not a link to one).
bool IsRealDirectory(const std::string& path);

// The path with symbolic links standing as its last component followed, as
// far as they go (a dangling one too: then the path it names, which does
// not exist); a relative link is taken from the link's own directory.  The
// path itself when it is not a link; at most 40 links are followed.
std::string FollowFinalLinks(const std::string& path);

// Exchanges the two names in one step (renameat2 with RENAME_EXCHANGE): each
// then names what the other did.  False, with nothing changed, when the file
// system cannot do it; throws RunError for any other failure.
bool ExchangePaths(const std::string& a, const std::string& b);
// rename(2): from now stands at to (an empty directory or a file there is
// replaced).  Throws RunError.
void RenamePath(const std::string& from, const std::string& to);
// The names in directory (not "." and ".."), sorted; none when it cannot be
// read.
std::vector<std::string> ListDirectory(const std::string& directory);
// Gives to the permission bits of from; nothing said when it fails.
void CopyPermissionBits(const std::string& from, const std::string& to);
// Removes path and everything below it; a symbolic link is removed, never
// followed.  True when nothing is left at path.
bool RemoveTree(const std::string& path);

// A marker file that says whose a directory is, held by an exclusive lock
// (flock) while its owner runs.  The lock goes with the process, however it
// ends (kill -9 too), so a marker whose lock is free belongs to a run that
// has ended.  The descriptor is inherited by the programs the owner starts,
// on purpose: a child left running by a killed owner keeps the marker held
// until it ends too.
class HeldMarker {
 public:
  enum class Take { kTaken, kHeldByAnother, kMissing };

  HeldMarker() = default;
  ~HeldMarker() { Release(); }
  HeldMarker(const HeldMarker&) = delete;
  HeldMarker& operator=(const HeldMarker&) = delete;

  // A new marker at path (which must not exist) holding text, locked.
  // False when it cannot be made, or when another process took its lock
  // first; errno then says which: EEXIST or EWOULDBLOCK for another
  // process's marker, else why it could not be made or written (a marker
  // begun but not written is removed again).
  bool Create(const std::string& path, const std::string& text);
  // Locks the marker at path when no one holds it.
  Take TakeOver(const std::string& path);
  // Adds text at its end in one write, flushed to the disk; false when that
  // fails.
  bool Append(const std::string& text);
  // Its whole text; "" when none is held.
  std::string Text() const;
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace host
