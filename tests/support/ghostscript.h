// Ghostscript renderings of the PostScript jobs that tests print: the text
// of every page as Ghostscript's txtwrite device lays it out (UTF-8, one
// line per printed line), or the pages as pictures.  Ghostscript (gs) is a
// test dependency; a job it cannot render fails the test that printed it.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace test_support {

struct PostScriptPages {
  bool rendered = false;           // gs ran the whole job without an error
  std::string log;                 // what gs said
  std::vector<std::string> pages;  // each page's output file, in page order
};

// Runs gs on the job with the given device and options; each page is one
// output file.
inline PostScriptPages RenderPostScript(const std::string& job, const std::string& device,
                                        const std::string& options = "") {
  TempDirectory dir(TempDirectory::kStay);
  dir.Write("job.ps", job);
  std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=" + device + " " + options +
                        " -sOutputFile='" + dir.Path("page-%04d.out") + "' '" + dir.Path("job.ps") +
                        "' >'" + dir.Path("log") + "' 2>&1 </dev/null";
  int status = std::system(command.c_str());
  PostScriptPages result;
  result.rendered = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.log = dir.Read("log");
  for (int page = 1;; ++page) {
    char name[32];
    (void)snprintf(name, sizeof name, "page-%04d.out", page);  // any int fits
    if (!std::filesystem::exists(dir.Path(name))) break;
    result.pages.push_back(dir.Read(name));
  }
  return result;
}

// The text of each page, each line without the blanks around it; the empty
// lines of a page are dropped, so a page holds its printed lines in order.
inline PostScriptPages PostScriptText(const std::string& job) {
  PostScriptPages result = RenderPostScript(job, "txtwrite");
  for (std::string& page : result.pages) {
    std::string lines;
    size_t start = 0;
    while (start < page.size()) {
      size_t end = page.find('\n', start);
      if (end == std::string::npos) end = page.size();
      std::string line = page.substr(start, end - start);
      size_t first = line.find_first_not_of(" \r");
      size_t last = line.find_last_not_of(" \r");
      if (first != std::string::npos) lines += line.substr(first, last - first + 1) + "\n";
      start = end + 1;
    }
    page = lines;
  }
  return result;
}

}  // namespace test_support
