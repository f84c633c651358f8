// libFuzzer entry for Exec commands (fuzz preset: cmake --preset fuzz && cmake --build --preset fuzz,
// then build/fuzz/tests/fuzz/exec_command_fuzz tests/data/corpus/exec).
#include "fuzz/exec_command_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmora::fuzz::ParseAndExec(data, size);
  return 0;
}
