// A texture loader slower than its requests: a burst of requests whose decoded pictures would take
// far more memory than a host can spare while they wait for the script thread. At most the loader's
// bound is ever under way (sent and not yet delivered), the others wait in order at no cost, every
// request is answered in the order it was made, and the process's resident size grows by about the
// bound's pictures, not by the burst's. The sequence player plays every frame of every pass over a
// loader held back the same way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/services/callback_registry.h"
#include "platform/gpu/image.h"
#include "render/textures/async_texture.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "sequence_fixture.h"
#include "testing/bounded_run.h"

namespace glimmora::render {
namespace {

constexpr int kSide = 1024;  // 4 MiB a picture, decoded
constexpr int kBurst = 96;   // 384 MiB of pictures if all were under way at once

class TextureLoadBackPressure : public SequenceTest {};

TEST_F(TextureLoadBackPressure, ABurstBeyondTheBoundWaitsInOrderAndHoldsOnlyTheBoundsPictures) {
  gpu::Image picture = gpu::MakeImage(kSide, kSide, 4, 255);
  picture.at(0, 0)[0] = 7;
  const std::string file = folder / "big.png";
  ASSERT_TRUE(gpu::WritePng(file, picture));
  textureloader::Initialize();
  std::vector<std::int64_t> arrived;
  std::size_t mostInFlight = 0;
  auto arrival = value::MakeFunction("arrived", [&](const value::Values& args) {
    arrived.push_back(*args[0].asInteger());
    EXPECT_EQ(FrameOf(args[2].asHandleOf<tamrixcore::TextureEntity>()), 7);
    return value::Values{};  // the texture is let go at once, as a player drops frames it has shown
  });
  const auto registration = runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(arrival);

  glimmora::testing::ResetPeakResident();
  const std::size_t before = glimmora::testing::ResidentBytes();
  glimmora::testing::FinishWithin(std::chrono::seconds(300), [&] {
    for (int i = 1; i <= kBurst; ++i) {
      textureloader::CreateTexture(registration.agent, registration.index, i, 1, file);
      mostInFlight = std::max(mostInFlight, textureloader::InFlight());
    }
    EXPECT_EQ(textureloader::Deferred(), static_cast<std::size_t>(kBurst) - textureloader::kMostInFlight);
    // The loader catches up while nothing is delivered: its decoded pictures wait for the script
    // thread, and no more are decoded meanwhile.
    ASSERT_TRUE(textureloader::Wait());
    EXPECT_EQ(textureloader::InFlight(), textureloader::kMostInFlight);
    while (arrived.size() < static_cast<std::size_t>(kBurst)) {
      Settle();
      mostInFlight = std::max(mostInFlight, textureloader::InFlight());
    }
  });
  EXPECT_LE(mostInFlight, textureloader::kMostInFlight);
  EXPECT_EQ(textureloader::InFlight(), 0u);
  EXPECT_EQ(textureloader::Deferred(), 0u);
  std::vector<std::int64_t> ordered(kBurst);
  for (int i = 0; i < kBurst; ++i) ordered[i] = i + 1;
  EXPECT_EQ(arrived, ordered);
  if (const std::size_t peak = glimmora::testing::PeakResidentSinceReset()) {
    const std::size_t picture_bytes = std::size_t{kSide} * kSide * 4;
    // The bound's pictures, each perhaps also held once more while it is made a texture, and room for
    // the decoder's own buffers: far below the burst's 96 pictures.
    EXPECT_LT(peak - before, (2 * textureloader::kMostInFlight + 8) * picture_bytes)
        << "peak " << peak / (1 << 20) << " MiB from " << before / (1 << 20) << " MiB";
  }
}

TEST_F(TextureLoadBackPressure, ClearDropsTheRequestsThatWait) {
  const std::string pattern = WriteSequence("seq", 1, 1);
  textureloader::Initialize();
  int arrivals = 0;
  auto arrival = value::MakeFunction("arrived", [&](const value::Values&) {
    ++arrivals;
    return value::Values{};
  });
  const auto registration = runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(arrival);
  for (std::size_t i = 0; i < textureloader::kMostInFlight + 5; ++i)
    textureloader::CreateTexture(registration.agent, registration.index, 1, 1, FrameFile(pattern, 1));
  EXPECT_EQ(textureloader::Deferred(), 5u);
  EXPECT_TRUE(textureloader::Clear());
  EXPECT_EQ(textureloader::Deferred(), 0u);
  Settle();
  EXPECT_EQ(arrivals, static_cast<int>(textureloader::kMostInFlight)) << "those under way are still answered";
}

// The player of a sequence over a loader that is behind: with every update, other requests fill the
// loader past its bound before the sequence asks for its frames, so those wait behind them; once the
// loader has caught up, every frame of every pass shows in order, as over an idle loader.
TEST_F(TextureLoadBackPressure, ASequencePlaysEveryFrameInOrderBehindABusyLoader) {
  constexpr int kFrames = 6, kPasses = 5;
  const std::string pattern = WriteSequence("seq", kFrames, 1);
  const std::string other = folder / "other.png";
  ASSERT_TRUE(gpu::WritePng(other, gpu::MakeImage(256, 256, 4, 255)));
  int others = 0;
  auto arrival = value::MakeFunction("others", [&](const value::Values&) {
    ++others;
    return value::Values{};
  });
  AsyncTexture sequence;  // makes the loader's service
  const auto registration = runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(arrival);
  const auto catchUp = [&] {
    do Settle();
    while (textureloader::Deferred() > 0 || textureloader::InFlight() > 0);
  };
  ASSERT_TRUE(sequence.SequentialLoad(30, true, 1, pattern));
  std::string wrong;
  bool deferredTheSequence = false;
  glimmora::testing::FinishWithin(std::chrono::seconds(300), [&] {
    for (int update = 0; update < kFrames * kPasses && wrong.empty(); ++update) {
      for (std::size_t i = 0; i < textureloader::kMostInFlight + 4; ++i)
        textureloader::CreateTexture(registration.agent, registration.index, 0, 1, other);
      const std::size_t waiting = textureloader::Deferred();
      const AsyncTexture::Frame asked = sequence.Update(update == 0 ? 0.0 : 1.0 / 30);
      deferredTheSequence = deferredTheSequence || textureloader::Deferred() > waiting;
      EXPECT_LE(textureloader::InFlight(), textureloader::kMostInFlight);
      catchUp();
      const int drawn = FrameOf(sequence.Update(0).color);
      if (asked.order != update % kFrames + 1 || drawn != update % kFrames + 1)
        wrong = "update " + std::to_string(update) + " asked for frame " + std::to_string(asked.order) +
                " and drew " + std::to_string(drawn);
    }
  });
  EXPECT_EQ(wrong, "");
  EXPECT_TRUE(deferredTheSequence) << "the sequence's own requests waited behind the others";
  EXPECT_EQ(others, kFrames * kPasses * static_cast<int>(textureloader::kMostInFlight + 4));
}

}  // namespace
}  // namespace glimmora::render
