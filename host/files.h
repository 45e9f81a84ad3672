// Files under DOS names.  Every open, create, delete, existence test and
// listing goes through the resolver of dos_names.h; every failure throws a
// RunError with the number of the programs' error tables.
//
// Text files are written as code page 437 bytes with CR LF line ends.  When
// read, a line ends at CR LF, LF or a lone CR, and a 0x1A byte ends the file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How far a file's name is trusted when it is opened.
//   kAny      as the resolver finds it (book files, files the user names).
//   kOwnFile  the work files, which may stand in a directory that others can
//             write to: a symbolic link is never followed, and an existing
//             file must be a regular file owned by this user.  Anything else
//             is refused with RunError 70 and left as it is.
enum class Access { kAny, kOwnFile };

// What a reader of a file accepts.  Book files (and every other file the
// programs read, unless they say otherwise) must be regular files: a device
// such as /dev/zero is one endless line, and a FIFO can block an open or a
// read for ever.  A command file may also come through a pipe (zdk
// /dev/stdin), which ends when its writer does.
enum class Source { kRegularFile, kFileOrPipe };

// True when name is a file that can be opened for reading and is of a kind
// the source accepts; false for directories, devices, missing files and
// names that name a drive.  Never blocks, never throws.
bool CanOpenForReading(std::string_view name, Source source = Source::kRegularFile);
bool DirectoryExists(std::string_view name);
// Makes the directory with the permission bits given (before the umask).
// Without parents: true when it was made (false when it exists already or
// its parent does not).  With parents: its missing parents are made too, and
// the result is whether it is a directory afterwards; one that was there is
// left as it is.  Names are host paths; never throws.
bool MakeDirectory(std::string_view path, unsigned permissions = 0777, bool parents = false);
// Removes the directory when it is empty; true when it is gone.  Never throws.
bool RemoveEmptyDirectory(std::string_view path);
// Throws RunError 53 when missing.
long long FileLength(std::string_view name);
void RemoveFile(std::string_view name);
// Removes the file at this host path as it stands (a path the programs
// made, so no twin in another letter case is looked for); false when there
// was none or it could not be removed.  Never throws.
bool RemoveHostFile(const std::string& path);
// Renames from onto to (replacing it, or its twin in another letter case).
void RenameFile(std::string_view from, std::string_view to);
// What RenameFile does, for a rename over a regular file made moments ago by
// this process at host path from: the two files change places in one step,
// and true tells that the old file now stands at from, for the caller to
// remove; false, that it was renamed (the exchange not to be had here, or no
// regular file under to).  Each name holds the old file or the new one at
// every moment, as with a rename; but the file system is not made to write
// the new file out first (ext4 does that on a rename over a file, and on a
// rebuild of a whole book it costs more than the build), and the old file's
// storage is freed where the caller removes it, outside the directory's
// lock, on another thread if it likes.
bool ReplaceFile(const std::string& from, std::string_view to);
// The names of the files (not directories) matching pattern, whose last
// component may hold the DOS wildcards * and ?, case-insensitively.  Each name
// returned is the pattern's directory part as given followed by the file's own
// name.  A missing directory gives no names.
std::vector<std::string> ListMatchingFiles(std::string_view pattern);
// True when both names resolve to the same file (device and inode).
bool IsSameFile(std::string_view a, std::string_view b);
// The device and inode a name resolves to, for telling many files apart
// with one look at each; false when it names no file.
bool ResolvedFileIdentity(std::string_view name, unsigned long long& device, unsigned long long& inode);
// True when both are regular files with the same permission bits and the
// same bytes (then either can stand for the other).  Never throws.
bool HaveSameContent(std::string_view a, std::string_view b);
// True when name is a regular file holding exactly these bytes, with the
// permission bits a file created with permissions would get now (the umask
// applied).  Never throws.
bool FileHolds(std::string_view name, std::string_view bytes, unsigned permissions);
bool IsExecutableFile(std::string_view name);
// The permission bits of an existing file, else fallback.
unsigned PermissionsOf(std::string_view name, unsigned fallback);
// True when name itself (not what a link points to) is a regular file owned
// by this user.
bool IsOwnRegularFile(std::string_view name);
// True when name itself is a symbolic link (where it points does not matter).
bool IsSymbolicLink(std::string_view name);
// What stands under name when it is neither missing nor a regular file: "a
// directory", "a symbolic link", "a device", "a FIFO" or "a socket" (name
// itself, not what a link points to).  Empty otherwise.  Never throws.
std::string NonRegularKind(std::string_view name);
// The absolute path of the file or directory name resolves to, every ".",
// ".." and symbolic link on the way resolved; empty when it names nothing.
std::string RealPath(std::string_view name);
// A new empty file beside name (same directory, so that a rename onto name
// is atomic), created exclusively with the given permission bits (before the
// umask): a link planted under the temporary name is never followed.  Its
// host path is returned; the caller renames it into place or removes it.
std::string CreateTemporaryBeside(std::string_view name, unsigned permissions = 0600);
// A name for such a file beside the host path target, not yet created: the
// caller creates it exclusively (MakeNewFileAt), and picks another when one
// stands there.
std::string TemporaryNameBeside(const std::string& target);
// True when the host path names a regular file itself (not a link to one).
bool IsRegularFileAt(const std::string& path);
// A new file under name holding bytes, created exclusively with the given
// permission bits (before the umask): its host path, or nothing when a file
// stands under the name, or under a twin of it in another letter case,
// already.  Throws when the directory cannot take it (a file begun is
// removed again), and 75 when a directory stands under the name.
std::optional<std::string> CreateNewFile(std::string_view name, unsigned permissions = 0600,
                                         std::string_view bytes = {});
// Whole file as bytes.  Throws 53 for anything but a regular file.
std::string ReadFileBytes(std::string_view name);
// Copies source, a regular file (53 otherwise), onto target byte for byte;
// the target keeps the source's execute permission bits.  The caller makes
// sure they are not the same file.
void CopyFileBytes(std::string_view source, std::string_view target);
// Opens the regular file source (53 otherwise) for reading, as
// CopyFileBytes does: a descriptor the caller closes; path gets its host
// path.
int OpenForCopying(std::string_view source, std::string& path);
// The descriptor-level steps the file layer and the file writer share.
// Each gives 0, or the errno of the failure.
//   WriteDescriptor: all of bytes, into fd.
//   CopyDescriptor: from where from stands to its end, into to: in the
//     kernel where it can, else through a buffer.
//   MakeNewFileAt: creates the file at host path exclusively (EEXIST when
//     something stands there) with these permission bits before the umask,
//     and fills it with bytes or, when sourceFd is not -1, with the rest of
//     that file and its execute bits; a file begun and not finished is
//     removed again.  The resolver's listing is told of it, from any thread.
int WriteDescriptor(int fd, std::string_view bytes);
int CopyDescriptor(int from, int to);
int MakeNewFileAt(const std::string& path, unsigned permissions, std::string_view bytes, int sourceFd = -1);
// Gives to exactly the execute bits of from (the umask taking none of
// them), its other bits as they are; a copy that cannot take them is still
// a copy, so nothing is said when it fails.
void TakeExecuteBits(int from, int to);

// Sequential text input (OPEN ... FOR INPUT).
//
// No line is kept longer than a bound: the bytes of a line beyond it are
// read and dropped up to the line's end, so a file of one endless line
// costs time in proportion to its size and no memory.
class TextInput {
 public:
  // Longer than any line a text file of the kit can usefully hold.
  static constexpr size_t kDefaultLineBound = 65536;

  // Throws 53 / 76 / 70 ...; 53 also for a file of a kind source refuses.
  explicit TextInput(std::string_view name, Source source = Source::kRegularFile,
                     Access access = Access::kAny);
  TextInput(std::string_view name, Access access);
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Reads the next line without its end into line, at most bound bytes of
  // it; false at the end of the file (nothing read).
  bool ReadLine(std::string& line, size_t bound = kDefaultLineBound);
  // LINE INPUT: like ReadLine, but reading past the end throws RunError 62.
  std::string LineInput();
  bool AtEnd();  // EOF(): no further line can be read
  void Close();

 private:
  int Peek();
  int Get();
  bool Fill();
  std::FILE* file_ = nullptr;
  std::string name_;
  static constexpr size_t kBufferSize = 65536;
  std::unique_ptr<char[]> buffer_;  // not zero-filled: only what a read put there is looked at
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;  // physical end or 0x1A seen
};

// Sequential text output (OPEN ... FOR OUTPUT / APPEND).
//
// kReplace rewrites a whole file without ever destroying the old one: the
// text goes to a temporary file beside name (CreateTemporaryBeside, created
// with the given permission bits), and Close() flushes it to the disk and
// renames it over name only when every byte is written.  When anything fails,
// or the object goes without Close(), name stays as it was and the temporary
// is removed.  A link standing as name is replaced, never followed.
//
// With Access::kOwnFile a new file is created with the given permission bits
// and nothing is written through a link (see Access); an append that fails,
// or that goes without Close(), is taken back: the file is cut to the length
// it had, so a full disk leaves no half line behind.
//
// kWork writes a work file of the program: created with the given
// permission bits (or emptied when it is there) like kCreate, but a symbolic
// link standing as name is never followed: the open fails with 70, so a link
// planted in a shared directory cannot send the records elsewhere.  kAppend
// adds to a regular file (or creates it) and never follows a link either:
// a link, a device or a FIFO standing as name is error 70.
class TextOutput {
 public:
  enum class Mode { kCreate, kAppend, kReplace, kWork };
  explicit TextOutput(std::string_view name, Mode mode = Mode::kCreate, unsigned permissions = 0600,
                      Access access = Access::kAny);
  ~TextOutput();  // closes; errors on this path are lost, so call Close()
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  void Write(std::string_view bytes);
  void WriteLine(std::string_view line = {});  // line + CR LF
  void Close();                            // throws when the data cannot be written

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::string temporary_;  // kReplace: the host path written until Close()
  long long takeBackTo_ = -1;  // kOwnFile append: the length to cut back to on failure
  std::unique_ptr<char[]> buffer_;
};

// A file of fixed-length records (OPEN ... FOR RANDOM), numbered from 1.
// kReadWrite opens a file that is there (never through a symbolic link:
// that is error 70; the programs use it for work files they have just
// created) or creates it.
class RecordFile {
 public:
  enum class Mode { kRead, kReadWrite, kCreate };
  RecordFile(std::string_view name, size_t recordLength, Mode mode);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  size_t RecordLength() const { return length_; }
  long long ByteLength();
  // GET: a record beyond the end of the file reads as zero bytes; a partial
  // last record is padded with zero bytes.
  std::string Read(long long recordNumber);
  // The same into the caller's storage, so a long run of reads allocates once.
  void Read(long long recordNumber, std::string& record);
  // PUT: record is cut or zero-padded to the record length.
  void Write(long long recordNumber, std::string_view record);
  void Flush();
  void Close();

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  size_t length_;
  long long position_ = -1;  // byte offset the stream is at, -1 unknown
  bool writing_ = false;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace host
