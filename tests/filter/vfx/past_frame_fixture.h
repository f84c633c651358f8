#pragma once
// The render queue drawn on the GPU device (the render tests' chain) with the "Stylish" layer active
// over numbered solid-colour input frames: frame f is one quad filed before the chain, shown alone.
#include <memory>
#include <vector>

#include "../../render/queue/gpu_chain_fixture.h"
#include "testing/gpu_builders.h"

namespace glimmora::filter::testing {

class PastFrameTest : public render::GpuChainTest {
 protected:
  static constexpr const char* kLayer = "Stylish";
  static constexpr const char* kBlit = "comm:documents/material/imageblit.material";

  void SetUp() override {
    GpuChainTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(queue->Activate(kLayer));
  }

  // The colour of input frame f (from 0): every frame differs in red and green.
  static std::array<std::uint8_t, 3> FrameColour(int f) {
    return {static_cast<std::uint8_t>(20 + (f * 7) % 220), static_cast<std::uint8_t>(230 - (f * 11) % 200),
            static_cast<std::uint8_t>(f % 2 ? 60 : 180)};
  }
  // Shows input frame f alone (made on first use).
  void ShowFrame(int f) {
    while (static_cast<int>(frames_.size()) <= f) {
      const auto c = FrameColour(static_cast<int>(frames_.size()));
      frames_.push_back(Textured(glimmora::testing::Solid(kSize, kSize, c[0], c[1], c[2])));
      ASSERT_TRUE(queue->Prev(frames_.back()));
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) frames_[i]->SetShow(static_cast<int>(i) == f);
  }
  // The pixel is the colour within the tolerance.
  static ::testing::AssertionResult Holds(const gpu::Image& image, int x, int y,
                                          std::array<std::uint8_t, 3> c, int tolerance = 3) {
    const std::uint8_t* p = image.at(x, y);
    for (int k = 0; k < 3; ++k)
      if (std::abs(int{p[k]} - int{c[k]}) > tolerance)
        return ::testing::AssertionFailure()
               << "at (" << x << ", " << y << ") (" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]}
               << ") instead of (" << int{c[0]} << ", " << int{c[1]} << ", " << int{c[2]} << ")";
    return ::testing::AssertionSuccess();
  }

  std::vector<std::shared_ptr<render::QuadNode>> frames_;
};

}  // namespace glimmora::filter::testing
