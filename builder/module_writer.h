// Module generation: the object file, front to back, split into module files
// at the headings of the break level and above, each line in the module
// format (title and heading marks, resolved links, keyword marks removed),
// with the keyword entries of the text appended to the keyword list.
#pragma once

#include <string_view>

#include "bookformat/object_record.h"
#include "builder/builder_state.h"

namespace builder {

// "Generating distribution files".  Leaves the module file list and the
// packing list open.
void GenerateModules(BuilderState& state, int16_t breakLevel);
// Writes one object record to the current module.
void WriteModuleRecord(BuilderState& state, const bookformat::ObjectRecord& record, int16_t breakLevel);
// Appends a keyword entry pointing at line of the current module to the
// keyword list.
void AppendKeyword(BuilderState& state, std::string_view text, long long line);

}  // namespace builder
