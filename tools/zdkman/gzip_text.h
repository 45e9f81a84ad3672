// gzip'd files read in memory: manual pages and the documentation Debian
// keeps compressed (README.rst.gz).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdkman {

bool IsGzip(std::string_view bytes);

// The uncompressed bytes of a gzip stream (members one after another), at
// most limit of them; false when the stream is broken before that.
bool Gunzip(std::string_view gz, std::string& out, size_t limit);

}  // namespace zdkman
