#pragma once
// Sequence tests own a runtime and an engine without scenes, and write numbered PNG sequences into a
// temporary folder: frame n is a 2 x 1 image whose first pixel's red channel is n, so a texture tells
// which frame it was made from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"

namespace glimmora::render {

class SequenceTest : public ::testing::Test {
 protected:
  // Writes frames first .. first + count - 1 as <folder>/<name>/<stem>%0<digits>d.png and answers
  // that path pattern.
  std::string WriteSequence(const std::string& name, int count, int first = 1, int digits = 3,
                            const std::string& stem = "frame", std::uint8_t alpha = 255);
  // The file of one frame of a pattern.
  static std::string FrameFile(const std::string& pattern, int frame, int digits = 3);
  // Waits until the texture-load service has handled every request, then delivers its answers.
  void Settle();
  // The frame a texture was made from (the red channel of its first pixel), -1 without pixels.
  static int FrameOf(const tamrixcore::TexturePtr& texture);

  glimmora::testing::TestRuntime rt;
  corelib::IServicesSystem& services = rt->Get<corelib::IServicesSystem>();
  testing::TempDir folder;
};

}  // namespace glimmora::render
