// libFuzzer harness for the manual pages' layout: any bytes as the HTML
// mandoc would write for a page (a hostile page steers what mandoc writes).
// The first byte picks the width (30 to 78); the rest is the HTML.  Every
// line of the laid-out body must have a known kind, no text line may be
// wider than the width, a line holds at most 8 references, each closed on
// its line; the page name helpers take the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bookformat/markup.h"
#include "fuzz/fuzz_support.h"
#include "tools/zdkman/man_layout.h"
#include "tools/zdkman/man_names.h"

namespace {

using fuzz_support::Check;

void CheckBody(const std::string& body, size_t width) {
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find('\n', at);
    Check(end != std::string::npos);
    std::string_view line = std::string_view(body).substr(at, end - at);
    at = end + 1;
    Check(!line.empty());
    const char kind = line[0];
    Check(kind == zdkman::kTextLine || kind == zdkman::kBlankLine || kind == zdkman::kSectionLine ||
          kind == zdkman::kSubsectionLine);
    std::string_view text = line.substr(1);
    Check(text.size() <= width);
    int marks = 0;
    bool open = false;
    for (char c : text) {
      if (c == bookformat::kLinkStart) {
        Check(!open);
        open = true;
        ++marks;
      } else if (c == bookformat::kLinkEnd) {
        Check(open);
        open = false;
      }
    }
    Check(!open && marks <= 8);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static bool ready = (zdkman::InitHtmlParser(), true);
  (void)ready;
  const size_t width = 30 + data[0] % 49;
  std::string_view html(reinterpret_cast<const char*>(data + 1), size - 1);
  zdkman::LaidOutPage page = zdkman::LayOutManHtml(html, static_cast<int>(width));
  CheckBody(page.body, width);
  zdkman::ManName name;
  size_t length = zdkman::ReferenceAtEnd(html, &name);
  Check(length <= html.size());
  (void)zdkman::SoRequestOf(html);
  (void)zdkman::ManNameOfFile(html);
  return 0;
}
