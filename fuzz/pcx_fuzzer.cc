// libFuzzer harness for the picture viewer: any bytes as a PCX file, on each
// kind of emulated adapter, through decoding, drawing and rendering.
#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/picture_viewer.h"
#include "viewer/screen_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  for (viewer::AdapterKind kind :
       {viewer::AdapterKind::kVga, viewer::AdapterKind::kEga, viewer::AdapterKind::kCga}) {
    viewer::ViewerState state(kind);
    state.fileName = "FUZZ.PCX";
    viewer::PcxInput input(viewer::MemorySource(file));
    if (!viewer::ViewPcxInput(state, input)) viewer::RenderScreen(state.adapter);
  }
  return 0;
}
