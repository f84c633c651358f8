// Sizes and buffers a host gets wrong, through the host API: each call answers false with one logged
// error, before anything is allocated (the process never holds more than a hostile input may make
// it hold) and without reading past the buffer the host handed; and a call from a thread other than
// the one that made the Glimmora is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "glimmora/glimmora.h"
#include "host_view.h"
#include "testing/bounded_run.h"
#include "testing/gpu_device.h"

namespace glimmora {
namespace {

using Format = CameraFrame::Format;
using Kind = SegmentationMask::Kind;

// The errors a Glimmora logs, as its host would collect them.
struct Errors {
  // Held by shared pointer so that a sink copied into a runtime stays valid on its own. The mutex
  // travels with the lines because a refused call logs from the thread that made it.
  std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
  std::function<void(LogLevel, std::string_view)> Sink() const {
    return [mutex = mutex, lines = lines](LogLevel level, std::string_view text) {
      std::lock_guard lock(*mutex);
      if (level == LogLevel::Error) lines->emplace_back(text);
    };
  }
  std::vector<std::string> Take() const {
    std::lock_guard lock(*mutex);
    // A moved-from vector has an unspecified content, so the clear below is what guarantees that
    // the next Take sees only newer errors.
    std::vector<std::string> taken = std::move(*lines);
    lines->clear();
    return taken;
  }
};

// 16 KiB of pixels: all a hostile host hands, whatever size it claims.
const std::vector<std::uint8_t> kSmallBuffer(16 * 1024, 128);

struct SizeCase {
  const char* name;
  // Hands back the API's own answer, which is expected to be false in each case.
  std::function<bool(Glimmora&)> call;
  const char* message;  // in the one error logged
};

// The cases run after this function has returned, so the lambdas copy the pointer and length. The
// bytes themselves live in the namespace-level buffer.
std::vector<SizeCase> SizeCases() {
  const std::uint8_t* pixels = kSmallBuffer.data();
  const std::size_t length = kSmallBuffer.size();
  // Both must stay const with constant values, since the lambdas without a capture read big
  // directly. As RGBA, 65536 x 65536 is 2^34 bytes and 2^20 x 2^20 is 2^42, so either product
  // overflows 32 bits.
  const int big = 65536, huge = 1 << 20;
  return {
      {"an RGBA frame of 65536 x 65536 over 16 KiB",
       [=](Glimmora& g) {
         return g.SetCameraFrame({Format::RGBA, big, big, {{pixels, 0, length}}});
       },
       "larger than the largest side"},
      {"an RGBA frame of 2^20 x 2^20",
       [=](Glimmora& g) {
         // No length is given here, so the size of the sides is the only thing that can refuse the
         // frame.
         return g.SetCameraFrame({Format::RGBA, huge, huge, {{pixels, 0}}});
       },
       "larger than the largest side"},
      {"an RGBA frame of 4096 x 4096 over 16 KiB",
       [=](Glimmora& g) {
         // The sides pass the limit this time and the length decides: a row is 4096 x 4 = 16384
         // bytes, so the buffer holds one row of the 4096.
         return g.SetCameraFrame({Format::RGBA, 4096, 4096, {{pixels, 0, length}}});
       },
       "the first plane of 16384 bytes is shorter than its 4096 rows of 16384 bytes"},
      {"an I420 frame whose chroma is short",
       [=](Glimmora& g) {
         // Luma needs 64 x 64 = 4096 bytes and each chroma plane 32 x 32 = 1024. The first two
         // planes are exact, so the error has to name the third.
         return g.SetCameraFrame(
             {Format::I420, 64, 64, {{pixels, 0, 4096}, {pixels, 0, 1024}, {pixels, 0, 100}}});
       },
       "the third plane of 100 bytes is shorter than its 32 rows of 32 bytes"},
      {"an NV12 frame of a negative stride",
       [=](Glimmora& g) {
         return g.SetCameraFrame({Format::NV12, 16, 16, {{pixels, -16}, {pixels, 0}}});
       },
       "the first plane has a negative stride of -16"},
      {"an RGBA frame whose stride is shorter than its row",
       [=](Glimmora& g) {
         // A row is 16 x 4 = 64 bytes, so rows 60 bytes apart would overlap by one pixel.
         return g.SetCameraFrame({Format::RGBA, 16, 16, {{pixels, 60}}});
       },
       "the first plane's stride of 60 bytes is shorter than its row of 64 bytes"},
      {"a frame of no width",
       [=](Glimmora& g) {
         return g.SetCameraFrame({Format::RGBA, 0, 16, {{pixels, 0}}});
       },
       "has no size"},
      {"a frame of a negative height",
       [=](Glimmora& g) {
         return g.SetCameraFrame({Format::RGBA, 16, -16, {{pixels, 0}}});
       },
       "has no size"},
      {"a frame of an unknown format",
       [=](Glimmora& g) {
         return g.SetCameraFrame({static_cast<Format>(9), 16, 16, {{pixels, 0}}});
       },
       "the frame's format is none the runtime takes"},
      {"a video texture of 65536 x 65536", [](Glimmora& g) { return g.SetVideoTexture(big, big, 1, 0); },
       "larger than the largest side"},
      {"a video texture of 2^40 x 1",
       [](Glimmora& g) { return g.SetVideoTexture(std::int64_t{1} << 40, 1, 1, 0); },
       "larger than the largest side"},
      {"a video texture of no size", [](Glimmora& g) { return g.SetVideoTexture(0, -3, 1, 0); },
       "has no size"},
      {"a video texture of a negative name", [](Glimmora& g) { return g.SetVideoTexture(16, 16, -1, 0); },
       "is no name of a GL texture"},
      {"a mask of 65536 x 65536 over 16 KiB",
       [=](Glimmora& g) {
         return g.SetSegmentationMask({Kind::Hair, big, big, pixels, 0, length});
       },
       "larger than the largest side"},
      {"a mask of 1024 x 1024 over 16 KiB",
       [=](Glimmora& g) {
         // At one byte per pixel the buffer covers 16 of the 1024 rows.
         return g.SetSegmentationMask({Kind::Hair, 1024, 1024, pixels, 0, length});
       },
       "the mask of 16384 bytes is shorter than its 1024 rows of 1024 bytes"},
      {"a mask of a negative stride",
       [=](Glimmora& g) {
         return g.SetSegmentationMask({Kind::Portrait, 16, 16, pixels, -16});
       },
       "a mask row has a negative stride of -16"},
      {"a mask of an unknown kind",
       [=](Glimmora& g) {
         return g.SetSegmentationMask({static_cast<Kind>(7), 16, 16, pixels});
       },
       "a mask of kind 7 is neither hair nor portrait"},
      {"iris points that are not numbers",
       [](Glimmora& g) {
         // Eighty floats are 40 points stored as x, y pairs, matching the 40 flags.
         IrisKeypoints irises{64, 64, std::vector<float>(80, 10.0f), std::vector<bool>(40, true)};
         // Index 7 is the y of the fourth pair (7 / 2 = 3, counted from zero), which the message
         // counts from one as point 4.
         irises.xy[7] = std::nanf("");
         return g.SetIrisKeypoints(irises);
       },
       "iris point 4 is not a finite number"},
      {"iris points at infinity",
       [](Glimmora& g) {
         IrisKeypoints irises{64, 64, std::vector<float>(80, 10.0f), std::vector<bool>(40, true)};
         irises.xy[0] = std::numeric_limits<float>::infinity();
         return g.SetIrisKeypoints(irises);
       },
       "iris point 1 is not a finite number"},
  };
}

class HostBounds : public ::testing::Test {
 protected:
  // The order matters: the headless runtime comes first because HostView makes its texture and
  // frame buffer in the current GL context, and only then can they be attached. The last Take
  // drops start-up errors, so each test counts only its own.
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the camera frames");
    effects = std::make_unique<Glimmora>(HostOptions{.platform = HostPlatform::Android,
                                                     .graphics = Graphics::Headless,
                                                     .width = 36,
                                                     .height = 64,
                                                     .log = errors.Sink()});
    ASSERT_TRUE(effects->Draws());
    view = std::make_unique<glimmora::testing::HostView>(36, 64);
    ASSERT_TRUE(effects->Initialize());
    ASSERT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture));
    errors.Take();
  }
  void TearDown() override {
    // The view deletes its GL names, so it goes while the runtime and its context still exist.
    // After a skipped SetUp both pointers are null and the resets do nothing.
    view.reset();
    effects.reset();
  }
  Errors errors;
  std::unique_ptr<Glimmora> effects;
  std::unique_ptr<glimmora::testing::HostView> view;
};

TEST_F(HostBounds, EachWrongSizeOrBufferIsRefusedWithOneErrorBeforeAnythingIsAllocated) {
  // The time limit turns a hang into a failure. An ASSERT inside the lambda leaves only the
  // lambda, so the checks after it still run.
  glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
    for (const SizeCase& c : SizeCases()) {
      SCOPED_TRACE(c.name);
      EXPECT_FALSE(c.call(*effects));
      const std::vector<std::string> lines = errors.Take();
      // Exactly one error is allowed, so a refusal reported at two levels fails as well as a
      // silent one.
      ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.front());
      EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
      // An error logged by this frame would be collected by the next case's Take and break its
      // count of one, so the frame must pass quietly after each refusal.
      effects->Frame();  // the runtime goes on
    }
  });
  // A peak of zero means there is no measurement, and the limit is then not checked.
  if (const std::size_t peak = glimmora::testing::PeakResidentBytes()) {
    EXPECT_LT(peak, glimmora::testing::kMostHostileBytes);
  }
  // A frame of the right size is still taken.
  std::vector<std::uint8_t> rgba(36 * 64 * 4, 200);
  // The length is exactly 36 x 64 x 4 = 9216 bytes, so a length check that is off by one row or
  // byte would refuse it.
  EXPECT_TRUE(effects->SetCameraFrame({Format::RGBA, 36, 64, {{rgba.data(), 0, rgba.size()}}}));
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(HostBounds, ARenderTargetThatIsNoFrameBufferOfTheContextIsRefused) {
  // An unused name, a negative one and one beyond 32 bits. Cut to 32 bits, 2^40 becomes 0, the
  // context's own frame buffer, which is accepted below; the check therefore has to come before
  // any narrowing.
  for (const std::int64_t name : {std::int64_t{987654}, std::int64_t{-1}, std::int64_t{1} << 40}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(effects->AttachRenderTarget(name, view->texture));
    const std::vector<std::string> lines = errors.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("AttachRenderTarget: frame buffer"), std::string::npos) << lines[0];
  }
  EXPECT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture)) << "the host's own still is";
  EXPECT_TRUE(effects->AttachRenderTarget(0, 0)) << "and so is the context's own frame buffer";
}

TEST(HostTargets, ATargetLargerThanTheLargestSideIsNeverAttached) {
  Errors errors;
  // Without graphics there is no GL frame buffer to ask, so the refusal rests on the size in the
  // options. Other errors may come before it, hence the look at the last line only.
  Glimmora effects({.graphics = Graphics::None, .width = 65536, .height = 65536, .log = errors.Sink()});
  EXPECT_FALSE(effects.AttachRenderTarget(0, 0));
  const std::vector<std::string> lines = errors.Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(
      lines.back().find("AttachRenderTarget: a render target of 65536x65536 is larger than the largest side"),
      std::string::npos)
      << lines.back();
}

TEST(HostThread, ACallFromAnotherThreadIsRefusedAndTheOwnerGoesOn) {
  Errors errors;
  Glimmora effects({.graphics = Graphics::None, .log = errors.Sink()});
  ASSERT_TRUE(effects.Initialize());
  errors.Take();
  // Each result starts as the opposite of what a refusal gives, so a call that never ran cannot
  // pass for a refused one.
  bool initialized = true, executed = true;
  std::optional<EntryValues> answer{EntryValues{}};
  std::thread other([&] {
    // The test takes no answer from Frame, so its refusal shows only in the log.
    effects.Frame();
    initialized = effects.Initialize();
    executed = effects.Exec("SetStrengthForFilter(0.5)");
    answer = effects.Call("GetStickerResult");
  });
  // Joining first makes it valid to read the plain variables the other thread wrote.
  other.join();
  EXPECT_FALSE(initialized);
  EXPECT_FALSE(executed);
  EXPECT_FALSE(answer.has_value());
  const std::vector<std::string> lines = errors.Take();
  // Four calls give four lines in call order, which is why the first one must start with "Frame:
  // ".
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines)
    EXPECT_NE(line.find("called from a thread other than the one that made this Glimmora: refused"),
              std::string::npos)
        << line;
  EXPECT_EQ(lines[0].rfind("Frame: ", 0), 0u) << lines[0];
  // The refused calls must leave the runtime usable: it was not exited or shut down by them.
  effects.Frame();  // the owner's calls still run
  EXPECT_TRUE(effects.Call("GetStickerResult").has_value());
  EXPECT_TRUE(effects.Exit());
}

}  // namespace
}  // namespace glimmora
