// Code page 437, the character set of every text the programs keep.  Bytes
// are translated only on their way to and from the terminal; 0x00 shows as a
// blank and the control range as the PC's glyphs (0x10 ►, 0x18 ↑, 0x7F ⌂).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The Unicode code point shown for a code page 437 byte.
char32_t Cp437ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when code page 437 has none.  The
// printable ASCII range maps to itself; the control glyphs map back to their
// control bytes.
std::optional<unsigned char> UnicodeToCp437(char32_t codePoint);

// Byte text to UTF-8, glyph by glyph.
std::string Cp437ToUtf8(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t codePoint);

// UTF-8 to code page 437.  Returns false and sets badOffset to the byte offset
// of the first character that is malformed or has no code page 437 byte.
// Control characters below 0x20 and 0x7F are taken as the bytes themselves.
bool Utf8ToCp437(std::string_view utf8, std::string& out, size_t* badOffset = nullptr);

}  // namespace host
