// Writes the benchmark's pictures: a 640 x 480 16-colour one and a 320 x 200
// 256-colour one, into the directory given as the only argument.
#include <cstdio>
#include <fstream>
#include <string>

#include "viewer/testing/pcx_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    (void)std::fprintf(stderr, "usage: zdtp_bench_pictures DIRECTORY\n");
    return 1;
  }
  const std::string dir = argv[1];
  struct Picture {
    const char* name;
    int planes, bits;
    long width, height;
  } pictures[] = {{"/VGA16.PCX", 4, 1, 640, 480}, {"/MCGA256.PCX", 1, 8, 320, 200}};
  for (const Picture& p : pictures) {
    viewer::testing::PcxPicture picture =
        viewer::testing::PatternPicture(p.planes, p.bits, p.width, p.height);
    std::ofstream out(dir + p.name, std::ios::binary);
    out << viewer::testing::EncodePcx(picture);
    if (!out) return 1;
  }
  return 0;
}
