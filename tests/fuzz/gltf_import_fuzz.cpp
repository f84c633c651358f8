// libFuzzer entry for `glimmora mesh import` (fuzz preset, then
// build/fuzz/tests/fuzz/gltf_import_fuzz tests/fuzz/corpus/gltf_import_fuzz).
#include "fuzz/gltf_import_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmora::fuzz::ImportGltfBytes(data, size);
  return 0;
}
