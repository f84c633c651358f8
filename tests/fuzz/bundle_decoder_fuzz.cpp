// libFuzzer entry for the bundle decoder (fuzz preset: cmake --preset fuzz && cmake --build --preset fuzz,
// then build/fuzz/tests/fuzz/bundle_decoder_fuzz tests/data/corpus/bundle).
#include "fuzz/bundle_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmora::fuzz::ReadBundle(data, size);
  return 0;
}
