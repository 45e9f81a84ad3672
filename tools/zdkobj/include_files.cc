/*
 * Finds each file a book names, checks where it really lies, and then converts it as a picture or
 * copies it to its target. IncludeFiles works through the uses in order, and a use that fails one
 * step gets a diagnostic and is given up while the others go on. SourceTrees supplies the
 * permitted directories once for the whole call. Pictures are written through WriteWhole, other
 * files are copied.
 */
#include "tools/zdkobj/include_files.h"

#include <set>

#include "host/file_tree.h"
#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkpic/picture_converter.h"

namespace zdkobj {

namespace {

// Candidates are tried in order and the first that opens wins, so a file beside its source hides
// one of the same name in the working directory. An empty result means that none opened.
std::string Found(const IncludeUse& use) {
  for (const std::string& c : use.candidates)
    if (host::CanOpenForReading(c)) return c;
  return {};
}

std::string Where(const BookSource& source) {
  std::string dir = DirectoryOf(source.name);
  return dir.empty() ? "beside " + source.name : "in " + dir;
}

// Anything but 16 or 256, such as the default 0, leaves the choice to the converter.
zdkpic::Colours ColoursOf(int n) {
  return n == 16 ? zdkpic::Colours::k16 : n == 256 ? zdkpic::Colours::k256 : zdkpic::Colours::kChoose;
}

void WriteWhole(const std::string& name, const std::string& bytes) {
  // Under a temporary name first, so that a failure leaves no half file.
  const std::string temporary = name + ".new~";
  host::TextOutput out(temporary);
  out.Write(bytes);
  // Closed before the rename, so that the final name does not stand for a file still open for
  // writing.
  out.Close();
  host::RenameFile(temporary, name);
}

}  // namespace

std::vector<std::string> SourceTrees(const std::vector<std::string>& sourceNames,
                                     const std::vector<std::string>& allowed) {
  std::vector<std::string> trees;
  trees.reserve(sourceNames.size());
  for (const std::string& name : sourceNames)
    trees.push_back(host::RealDirectory(DirectoryOf(name)));
  for (const std::string& dir : allowed) trees.push_back(host::RealDirectory(dir));
  return trees;
}

// A clause that follows "is refused: "; it shows the real path, since the written one may look
// harmless when a link leads elsewhere.
std::string OutsideText(const std::string& name) {
  return "it leads to " + host::RealPath(name) +
         ", outside the directories of the sources (--allow DIR lets the book take files from DIR)";
}

IncludeReport IncludeFiles(const std::vector<IncludeUse>& uses, const std::vector<BookSource>& sources,
                           const IncludePlacement& placement) {
  IncludeReport report;
  // Targets already taken up. The insertion comes before the attempt, so a second use of a target
  // is skipped even when the first one failed.
  std::set<std::string> written;
  std::vector<std::string> names;
  names.reserve(sources.size());
  for (const BookSource& s : sources) names.push_back(s.name);
  const std::vector<std::string> trees = SourceTrees(names, placement.allowed);
  for (const IncludeUse& use : uses) {
    // An index into sources, which must therefore be the same list in the same order as the
    // converter was given.
    const BookSource& source = sources[use.source];
    auto problem = [&](std::string message, bool warning) {
      Diagnostic d{use.line, use.column, std::move(message), warning};
      d.file = source.name;
      report.diagnostics.push_back(std::move(d));
    };
    const std::string found = Found(use);
    if (found.empty()) {
      problem((use.picture ? "the picture " : "the file ") + use.written + " is not there (looked " +
                  Where(source) + (use.candidates.size() > 1 ? " and in the working directory" : "") +
                  "); the book will lack it",
              true);
      continue;
    }
    // Checked before a byte is read. A refused first candidate does not send the search on to the
    // second.
    if (!host::ResolvesInside(found, trees)) {
      problem((use.picture ? "the picture " : "the file ") + use.written +
                  " is refused: " + OutsideText(found),
              false);
      continue;
    }
    // An empty target means that the file stays where it is; it has still been looked for and
    // checked above.
    if (use.target.empty() || !written.insert(use.target).second) continue;
    try {
      if (use.picture) {
        zdkpic::ConvertedPicture pic = zdkpic::ConvertPicture(host::ReadFileBytes(found), ColoursOf(placement.pictureColours));
        if (pic.pcx.empty()) {
          problem("cannot convert the picture " + found + ": " + pic.problem, false);
          continue;
        }
        WriteWhole(use.target, pic.pcx);
        report.done.push_back(use.target + ": " + std::to_string(pic.width) + " x " + std::to_string(pic.height) +
                              " in " + std::to_string(pic.colours) + " colours, from " + found + " (" +
                              std::to_string(pic.sourceWidth) + " x " + std::to_string(pic.sourceHeight) + ")");
      } else {
        // The file may already be at its target, perhaps reached by another path; then nothing is
        // copied or reported.
        if (host::IsSameFile(found, use.target)) continue;
        host::CopyFileBytes(found, use.target);
        report.done.push_back(use.target + ": copied from " + found);
      }
    } catch (const host::RunError& e) {
      problem("cannot write " + use.target + " (error " + std::to_string(e.Number()) + ")", false);
    }
  }
  return report;
}

}  // namespace zdkobj
