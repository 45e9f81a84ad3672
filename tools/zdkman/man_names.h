// Names of manual pages: a page file is NAME.SECTION, plain or .gz, where
// SECTION is a digit 1-9 and an optional suffix (ls.1.gz, openssl.1ssl.gz,
// File::Spec.3perl.gz), and a page refers to another as name(section).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zdkman {

struct ManName {
  std::string name;
  std::string section;  // "1", "1ssl", "3pm"
  bool operator==(const ManName&) const = default;
};

// The page's name and section from its file name (a path is allowed); none
// when the name is not one of a manual page.
std::optional<ManName> ManNameOfFile(std::string_view path);

// "ls(1)" from ls and 1.
std::string ReferenceText(const ManName& n);

// A reference name(section) at the end of text: "ls(1)" or "see ls(1)";
// the length of the reference, 0 when there is none.  The name is letters,
// digits and _ . : + - (@ and others end it).
size_t ReferenceAtEnd(std::string_view text, ManName* name);

// A whole reference, "dircolors(1)".
std::optional<ManName> ParseReference(std::string_view text);

// The file named by a .so request that makes up the page (its first request
// after comments), as written ("man1/systemd.1"); "" when the page is no
// such alias.  roff is the page's source, or its beginning.
std::string SoRequestOf(std::string_view roff);

}  // namespace zdkman
