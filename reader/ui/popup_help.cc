/*
 * Displays nothing and returns an empty list for any topic.
 */
#include "reader/ui/popup_help.h"

namespace zdt {

void ShowPopupHelp(UiContext&, int) {}
std::vector<std::string> ReadPopupTopic(const std::string&, int) { return {}; }

}  // namespace zdt
