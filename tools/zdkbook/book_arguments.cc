/*
 * Turns zdkbook's command line into a BookArguments and holds the usage text. One pass over argv
 * sorts each argument into a source, an option of the builder or an option for zdkobj's parser,
 * and helpers fetch and check the values. The pass ends at the first problem, which is handed back
 * as text in the result; nothing is printed or thrown here. Checks that need the whole line, for
 * sources and a directory, come after the pass.
 */
#include "tools/zdkbook/book_arguments.h"

namespace zdkbook {

namespace {

// Accepts both spellings: "--id=AB" yields "AB" and leaves i alone, while "--id AB" moves i onto
// "AB" so that the caller's loop steps past it. False means that the line ended before a value.
// "--id=" succeeds with an empty value, so callers check for that themselves.
bool TakeValue(int argc, char** argv, int& i, std::string& value) {
  std::string arg = argv[i];
  size_t eq = arg.find('=');
  if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
    value = arg.substr(eq + 1);
    return true;
  }
  if (++i >= argc) return false;
  value = argv[i];
  return true;
}

// The "=" is part of the prefix test, so "--id=AB" matches "--id" but "--idx" does not.
bool Is(const std::string& arg, const std::string& option) { return arg == option || arg.rfind(option + "=", 0) == 0; }

// A file identifier becomes the start of every module's file name: letters,
// digits, "_" and "-" only, so that it can name no other directory.
bool IsValidId(const std::string& id) {
  if (id.empty() || id.size() > 3) return false;
  for (char c : id)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

}  // namespace

const char* const kBookUsage =
    "zdkbook SOURCE... -o DIR [--break N] [--id ID] [--width N] [--pictures 16|256|auto]\n"
    "        [--keywords headings] [--strict] [--keep-lines] [--allow DIR]\n"
    "        [--warnings FILE] [-v]\n"
    "Makes the book in DIR from the sources (Markdown .md files and the kit's own\n"
    "source format, in order): converts them as zdkobj does, builds the book with\n"
    "zdk and its word index with zdkindex, and reports modules, keywords, words and\n"
    "warnings. DIR is made if it is not there; a failed run leaves DIR as it was.\n"
    "  --break N     break modules at headings of level N (1-8; 0: zdk chooses)\n"
    "  --id ID       the file identifier of the modules (1-3 letters or digits)\n"
    "  --width N     reflow paragraphs to N columns (1-78, default 76)\n"
    "  --pictures    16: 640 x 480 in 16 colours, 256: 320 x 200 in 256 colours,\n"
    "                auto (default): chosen by each picture\n"
    "  --keywords headings   every heading of level 1 or 2 is a keyword too\n"
    "  --strict      a character without a code page 437 form, or a link to an\n"
    "                anchor that is not there, is an error\n"
    "  --warnings FILE   every warning into FILE (UTF-8); -v: every one here\n"
    "  --allow DIR   sources, included files and pictures may come from DIR too\n"
    "Ceilings of the book's files, checked before anything is built: at most\n"
    "32,767 modules (the contents and keyword index files count too; raise the\n"
    "break level or make two books) and 65,535 link targets (headings and\n"
    "pictures). Lines are counted in 32 bits.\n"
    "Then: zdt DIR/ZDT.TOC. zdkobj --help describes the sources.\n";

BookArguments ParseBookArguments(int argc, char** argv) {
  BookArguments b;
  zdkobj::Arguments& a = b.conversion;
  bool options = true;
  // The parser for conversion options reports through a.problem, so both texts are watched.
  for (int i = 1; i < argc && b.problem.empty() && a.problem.empty(); ++i) {
    std::string arg = argv[i], value;
    if (!options) {
      a.files.push_back(arg);
    } else if (arg == "--") {
      options = false;  // every later argument is a source
    } else if (arg == "--help" || arg == "-h") {
      b.help = true;
    } else if (arg == "-o" || Is(arg, "--output")) {
      if (!TakeValue(argc, argv, i, value) || value.empty())
        b.problem = "-o needs the book's directory";
      else
        b.directory = value;
    } else if (Is(arg, "--break")) {
      // Exactly one digit passes: "3" gives level 3, while "12", "9" and an empty value are
      // refused.
      if (!TakeValue(argc, argv, i, value) || value.size() != 1 || value[0] < '0' || value[0] > '8')
        b.problem = "--break takes a heading level from 1 to 8, or 0 for the builder's choice";
      else
        b.breakLevel = value[0] - '0';
    } else if (Is(arg, "--id")) {
      if (!TakeValue(argc, argv, i, value) || !IsValidId(value))
        b.problem = "--id takes 1 to 3 letters, digits, _ or -";
      else
        b.id = value;
    } else if (zdkobj::ParseConversionOption(argc, argv, i, a)) {
      continue;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to land here and counts as a source.
      b.problem = "unknown option " + arg;
    } else {
      a.files.push_back(arg);
    }
  }
  // An error from the conversion options moves to b.problem, the one place a caller has to look.
  if (b.problem.empty()) b.problem = a.problem;
  // The lists of addresses and notes end where the modules will.
  a.moduleLevel = b.breakLevel;
  // Asking for help lifts the need for sources and a directory, but a bad option is still
  // reported.
  if (b.problem.empty() && !b.help) {
    if (a.files.empty())
      b.problem = "no source files";
    else if (b.directory.empty())
      b.problem = "no book directory (-o DIR)";
  }
  return b;
}

}  // namespace zdkbook
