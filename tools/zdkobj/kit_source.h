// A source in the kit's own format, converted in three passes over its
// lines: the targets it defines (CollectKitTargets), the texts of its
// headings once every source's targets are known (ResolveKitHeadingTexts),
// and its records (EmitKitRecords).  Only heading and #INCLUDE lines are read
// before the last pass, which reads each line once and keeps no more than a
// paragraph.
#pragma once

#include <cstddef>

namespace zdkobj {

class BookContext;

void CollectKitTargets(BookContext& book, size_t source);
void ResolveKitHeadingTexts(BookContext& book, size_t source);
void EmitKitRecords(BookContext& book, size_t source);

}  // namespace zdkobj
