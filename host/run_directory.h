// Private directories for the files of one run, and advisory locks on
// directories.
//
// A program whose work files would otherwise share one directory with other
// runs (and, in a directory such as /tmp, with other users) keeps them in a
// directory of its own run: made with mkdtemp (mode 0700, a fresh name), held
// by an advisory lock (flock) on the directory for as long as the run lasts,
// and removed at its end.  A directory whose lock nobody holds belongs to a
// run that has ended without removing it (a crash, a second signal), and a
// later run removes it.  The lock goes with the process, so this holds across
// process-id namespaces and survives the reuse of process ids.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

// Where a program keeps state between runs: $XDG_STATE_HOME/program/, else
// $HOME/.local/state/program/ (the home from the password database when HOME
// is not set); "" when neither can be told.  A relative XDG_STATE_HOME is
// ignored, as the base-directory rules say.  Nothing is created.
std::string StateDirectory(std::string_view program);

// Why the directory may not hold the user's work files, or "" when it may.
// As ssh asks of ~/.ssh, it must be the user's own and no one else may write
// to it, wherever a link to it leads: another user could otherwise read the
// notepad and the bookmarks, or put files of theirs in their place.  A name
// that does not exist is no refusal (it is made, or fails to be).  The reasons
// read "it belongs to user N", "others can write to it", "it is not a
// directory".
std::string WorkDirectoryRefusal(std::string_view directory);

// The same question for a scratch directory whose files are made under unique
// names, exclusively, 0600 and never through a link (zdk's and zdkindex's work
// files): a directory everyone may write to serves when it has the sticky bit
// and belongs to the user or to root, as /tmp does, since no one else can then
// remove, replace or read such a file.
std::string ScratchDirectoryRefusal(std::string_view directory);
// Where such work files go: the first of the variables that is set (blanks
// trimmed), else /tmp; never the current directory, which the user may not
// be able to write or which may be a book's.
std::string ScratchDirectoryFrom(std::initializer_list<const char*> variables);
// What serves when a scratch directory is refused: /tmp, or the current
// directory ("") when /tmp itself was refused.
std::string ScratchFallback(std::string_view refused);

// Makes the directory and its missing parents with mode 0700; true when it
// is a directory afterwards (also when it was there already: then it is left
// as it is).
bool MakePrivateDirectories(std::string_view directory);

// One run's private directory.  Not copyable; removed when the object goes.
class RunDirectory {
 public:
  RunDirectory() = default;
  ~RunDirectory() { Remove(); }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  // A fresh directory parent + prefix + six random characters, held from now
  // on; false when none can be made there (parent missing or not writable).
  // A directory held already is removed first.
  bool Create(std::string_view parent, std::string_view prefix);
  // Its path ending in "/"; "" when none is held.
  const std::string& Path() const { return path_; }
  // The files in it and the directory itself are removed (nothing is
  // followed; a subdirectory, which the run never makes, stays); the lock
  // ends.  Does nothing when none is held.
  void Remove();

  // Lets go of the directory without removing it (a run ended by a signal
  // leaves its files for the next run); the lock ends.
  void Keep();

  // Removes the directories parent + prefix + ... of ended runs: those owned
  // by this user whose lock is free.  Held ones, other users' ones and links
  // are left alone.  take, when given, sees each one first (its path ending
  // in "/", oldest first, while this run holds its lock, so that no other
  // run takes it as well): what an ended run left is continued from there.
  static void RemoveAbandoned(std::string_view parent, std::string_view prefix,
                              const std::function<void(const std::string&)>& take = nullptr);

 private:
  int fd_ = -1;
  std::string path_;
};

// Removes the temporary files that rewrites of files named prefix... in the
// directory left behind (CreateTemporaryBeside names them "." + the name +
// "." and six characters) when their writer was killed: the user's own
// regular files only.  The caller holds the DirectoryLock under which every
// such rewrite runs, so none of them is being written now.
void RemoveAbandonedRewrites(std::string_view directory, std::string_view prefix);

// An exclusive advisory lock (flock) on a directory while the object lives,
// for a read-modify-write of a file in it that other processes share.  Waits
// at most about two seconds for another holder: then it goes on without the
// lock (Held() false) rather than hang.  A directory that cannot be opened
// gives no lock either.
class DirectoryLock {
 public:
  explicit DirectoryLock(std::string_view directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace host
