/*
 * Answers each dialog call at once, without drawing or reading a key: the edit functions return
 * the value passed in, and RunDialog and MessageBoxHelp return 1.
 */
#include "reader/ui/dialogs.h"

namespace zdt {

int RunDialog(UiContext&, int) { return 1; }
std::string EditField(UiContext&, int, int, int, int, std::string_view text) {
  return std::string(text);
}
std::string EditCheckBox(UiContext&, int, int, std::string_view value) {
  return std::string(value);
}
int EditRadioGroup(UiContext&, int, int, int, int current) { return current; }
int EditButtons(UiContext&, int, int, int, int, int current) { return current; }
int MessageBoxHelp(UiContext&, std::string_view, int) { return 1; }

}  // namespace zdt
