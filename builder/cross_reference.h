// Hypertext cross references: the object file names link targets by number,
// the book files by file and line.  The scan collects every target (headings
// of levels 1-9 and #INCLUDE lines) into the target list, the break level is
// chosen from the distances between headings when none was given, the
// targets get their module file and line, and ResolveLink turns a link mark
// into its link prefix.
#pragma once

#include <string>

#include "bookformat/object_record.h"
#include "builder/builder_state.h"

namespace builder {

// " Constructing hypertext cross reference".  Also counts what the book's
// files will number (state.shape) but for the modules, which AssignTargets
// counts.
void ScanObjectFile(BuilderState& state);
// "Processing cross reference list": the smallest level 1-8 whose headings
// are never 1023 or more text lines apart (measured from the start of the
// book), or 0.
int16_t ChooseBreakLevel(BuilderState& state);
// "Analyzing cross reference list": module file and line of every heading;
// also fills the table ResolveLink looks in and counts the modules.
void AssignTargets(BuilderState& state, int16_t breakLevel);
// The link prefix for the k-th link mark (k from 1) of the record: that of
// the first target in object order with the mark's id, else the unknown
// target.  Marks after the eighth have id 0.
const std::string& ResolveLink(BuilderState& state, const bookformat::ObjectRecord& record, int k);

// The file-name part of the first word of an #INCLUDE line's value.
std::string IncludeTargetName(const std::string& objectText);

}  // namespace builder
