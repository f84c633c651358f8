// libFuzzer entry for the JSON loader's reader (fuzz preset, then
// build/fuzz/tests/fuzz/json_reader_fuzz tests/data/corpus/json).
#include "fuzz/json_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmora::fuzz::ReadJson(data, size);
  return 0;
}
