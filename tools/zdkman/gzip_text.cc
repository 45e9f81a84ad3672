/*
 * Recognises gzip data by its first two bytes and unpacks it in memory, member after member, up to
 * a limit.
 */
#include "tools/zdkman/gzip_text.h"

#include <zlib.h>

#include <algorithm>

namespace zdkman {

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

bool Gunzip(std::string_view gz, std::string& out, size_t limit) {
  out.clear();
  z_stream z{};
  // 16: a gzip header; 32 would also take zlib's.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(std::min<size_t>(gz.size(), UINT32_MAX));
  char buffer[65536];
  bool ok = true;
  while (out.size() < limit) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    int r = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (r == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      inflateReset(&z);  // the next member
      continue;
    }
    // Input that ends inside a member comes here too: inflate can get no further and reports
    // Z_BUF_ERROR.
    if (r != Z_OK) {
      ok = false;
      break;
    }
  }
  inflateEnd(&z);
  // A round adds up to 65536 bytes, so the last may overshoot the limit. Reaching the limit counts
  // as success.
  if (out.size() > limit) out.resize(limit);
  return ok || out.size() >= limit;
}

}  // namespace zdkman
