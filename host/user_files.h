// Files the user names for text to be used elsewhere (File > Save): the
// name as a shell would take it, the text in the locale's encoding, and the
// file written as editors write one.
//
// The names are host paths: no DOS name resolution, no twin in another
// letter case is looked for.
#pragma once

#include <string>
#include <string_view>

namespace host {

// "~" and "~/..." with the home directory ($HOME, else the password
// database's); any other name, and "~user", as it is.
std::string ExpandHome(std::string_view name);

// UTF-8 text in the encoding of the locale's character set
// (nl_langinfo (CODESET)), characters it lacks transliterated or as "?".
// A locale of UTF-8, or of plain ASCII (C, POSIX), or one iconv does not
// know, keeps the text as UTF-8.
std::string ToLocaleEncoding(std::string_view utf8);

// Writes bytes as the whole content of the file under name.  A symbolic
// link is written through: the file it leads to (however many links on the
// way) takes the new text and the link stays.  The text goes first into a
// new file beside that one and replaces it only when all of it is written,
// so a failure leaves the old file as it was.  An existing file keeps its
// permission bits; a new one gets 0666 less the umask.  Throws RunError.
void WriteUserFile(std::string_view name, std::string_view bytes);

// Something stands under the name (a link: where it leads).
bool UserFileExists(std::string_view name);

// The file a name leads to through its symbolic links, as a path: name
// itself when it is no link (or the chain loops).
std::string LinkTargetOf(std::string_view name);

}  // namespace host
