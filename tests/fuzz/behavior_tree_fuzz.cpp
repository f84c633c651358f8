// libFuzzer entry for behaviour-tree files (fuzz preset: cmake --preset fuzz && cmake --build --preset fuzz,
// then build/fuzz/tests/fuzz/behavior_tree_fuzz tests/data/corpus/behaviortree).
#include "fuzz/behavior_tree_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmora::fuzz::LoadAndRunTree(data, size);
  return 0;
}
