// AsyncTexture over the texture-load service: what a load prepares, how time becomes frame numbers
// and passes, which frames are asked for and kept, and what the caller is shown meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/services/callback_registry.h"
#include "platform/corelib/log.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "sequence_fixture.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"

namespace glimmora::render {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// Start leaves the first two frames held but not yet shown; the next Update(0) hands the first one
// out. A test that must look at the sequence while requests are outstanding calls SequentialLoad
// and Preloading itself.
class AsyncTextureTest : public SequenceTest {
 protected:
  // Loads, requests the first frames and lets them arrive.
  void Start(AsyncTexture& sequence, double fps, bool loop, int beginid, const std::string& path) {
    // A failed ASSERT returns from this helper alone, so the calling test carries on with a
    // sequence that has nothing loaded.
    ASSERT_TRUE(sequence.SequentialLoad(fps, loop, beginid, path));
    // The requests must go out before Settle, which has nothing to deliver otherwise.
    sequence.Preloading();
    Settle();
  }
};

// At 25 fps a frame lasts 1 / 25 = 0.04 s, so ten frames make a pass of 0.4 s. The load itself
// counts files and works out times; the first Update is what asks for images.
TEST_F(AsyncTextureTest, ALoadCountsTheFramesAndPreloadingAsksForTheFirstTwo) {
  const std::string pattern = WriteSequence("seq", 10, 1);
  AsyncTexture sequence;
  EXPECT_FALSE(sequence.fields().fps.has_value()) << "unset until a load";
  ASSERT_TRUE(sequence.SequentialLoad(25, true, 1, pattern));
  // A reference, not a copy: the expectations after Update and Settle read the sequence's state as
  // it is by then.
  const auto& f = sequence.fields();
  EXPECT_EQ(*f.fps, 25);
  EXPECT_DOUBLE_EQ(f.fixedtimespan, 0.04);
  EXPECT_EQ(f.texCnt, 10);
  EXPECT_DOUBLE_EQ(f.totalTime, 0.4);
  EXPECT_EQ(f.loadcount, 1);

  const AsyncTexture::Frame first = sequence.Update(0);  // what Preloading does
  EXPECT_EQ(first.color, nullptr);
  EXPECT_EQ(first.order, 1);
  EXPECT_TRUE(first.playing);
  // isLoading counts frames still awaited, and returns to 0 once Settle has delivered both.
  EXPECT_EQ(f.isLoading, 2) << "frames 1 and 2 were asked for";
  EXPECT_EQ(f.currentOrder, 1);
  EXPECT_EQ(f.nextOrder, 2);

  Settle();
  EXPECT_EQ(f.isLoading, 0);
  EXPECT_TRUE(sequence.HasFrame(1));
  EXPECT_TRUE(sequence.HasFrame(2));
  const AsyncTexture::Frame shown = sequence.Update(0);
  EXPECT_EQ(FrameOf(shown.color), 1) << "shown once both frames arrived";
  EXPECT_EQ(shown.alpha, nullptr);
}

// Two sequences get the same files and the same 1.0 s step, so the difference in their answers
// comes from AutoSkip alone.
TEST_F(AsyncTextureTest, WithoutAutoSkipALongFrameMovesOnOneFrameWithItTheWholeTime) {
  const std::string pattern = WriteSequence("seq", 10, 1);
  AsyncTexture plain, skipping;
  // Set before the load on purpose: the last expectation of the test shows that loading leaves the
  // flag standing.
  skipping.AutoSkip();
  Start(plain, 25, true, 1, pattern);
  Start(skipping, 25, true, 1, pattern);

  EXPECT_EQ(plain.Update(1.0).order, 2);
  EXPECT_EQ(plain.GetLoopCount(), 0);
  // 25 frames on from frame 1 in a sequence of 10: two passes and five frames.
  EXPECT_EQ(skipping.Update(1.0).order, 6);
  // A pass lasts 0.4 s, so 1.0 s holds two of them with 0.2 s left, which is 0.2 / 0.04 = 5 frames
  // past frame 1.
  EXPECT_EQ(skipping.GetLoopCount(), 2);
  EXPECT_TRUE(skipping.fields().autoskip);
}

// The count grows by the number of passes a step covers, not by one per wrap noticed.
TEST_F(AsyncTextureTest, OneCallSpanningThreePassesCountsThree) {
  const std::string pattern = WriteSequence("seq", 4, 1);
  AsyncTexture sequence;
  sequence.AutoSkip();
  Start(sequence, 20, true, 1, pattern);  // a pass is 0.2 s
  sequence.Update(0.65);
  EXPECT_EQ(sequence.GetLoopCount(), 3);
  // 0.65 s less three passes of 0.2 s leaves 0.05 s to carry into the fourth. The tolerance is
  // there because neither 0.65 nor 0.2 is exact in binary.
  EXPECT_NEAR(sequence.fields().accTime, 0.05, 1e-9);
  sequence.ResetLoopCount();
  EXPECT_EQ(sequence.GetLoopCount(), 0);
}

TEST_F(AsyncTextureTest, FrameNumbersRunFromBeginidAndWrapToIt) {
  const std::string pattern = WriteSequence("seq", 10, 1);
  AsyncTexture sequence;
  Start(sequence, 10, true, 1, pattern);
  // 0.999 of a 1.0 s pass is 0.999 s; divided by 0.1 s per frame that is 9.99, so nine whole
  // frames have gone by and the tenth is due.
  sequence.SetAccTime(0.999 * sequence.GetTotalTime());
  EXPECT_EQ(sequence.Update(0).order, 10);
  EXPECT_EQ(sequence.fields().nextOrder, 1) << "the frame after the last is the first";
  Settle();
  // Still inside the pass: 0.9999 / 0.1 gives 9.999, which must round down to nine whole frames
  // and not up into the next pass.
  sequence.SetAccTime(sequence.GetTotalTime() - 0.0001);
  const AsyncTexture::Frame last = sequence.Update(0);
  EXPECT_EQ(last.order, 10);
  EXPECT_EQ(FrameOf(last.color), 10);
}

// The frame times a host hands on: the steps of its clock, or one fixed step.
double FrameTime(double rate, int update, std::optional<double> clockStart) {
  if (!clockStart) return 1.0 / rate;
  // Subtracting two clock readings keeps their rounding, as a real host's frame times do. From a
  // start of 3600 s the readings have fewer bits left for the fraction, so the steps scatter
  // further from 1 / rate than from 0.
  return (*clockStart + (update + 1) / rate) - (*clockStart + update / rate);
}

// Frame times summed over a pass can land a hair short of its end (six steps of 1/30 s make
// 0.19999999999999998 s, a six-frame pass 0.2 s; a clock's steps fall on either side of 1/30 s):
// the pass must end where the frame number says it does, or its last frame shows twice and the next
// pass loses its first.
TEST_F(AsyncTextureTest, EveryPassShowsEveryFrameInOrderAtSteadyFrameTimes) {
  // The sequence's rate and the update rate are separate so that updates can also come slower than
  // the frames.
  struct Case {
    int frames;
    double fps;        // the sequence's
    double stepsPerS;  // the updates'
    bool autoskip;
    std::optional<double> clockStart;  // none: fixed steps
  };
  std::vector<Case> cases;
  // Three lengths, three rates and three clocks with three cases each make 81 sequences.
  for (int frames : {2, 3, 6})
    for (double rate : {30.0, 24.0, 15.0})
      for (std::optional<double> clock :
           {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(3600.0)}) {
        cases.push_back({frames, rate, rate, false, clock});
        cases.push_back({frames, rate, rate, true, clock});
        // At 15 updates per second a step of 1/15 s spans two frames of a 30 fps sequence, yet
        // without skipping the order may advance by one. At 30 this case is the same as the first.
        cases.push_back({frames, 30.0, rate, false, clock});  // slower updates move on one frame each
      }
  // Enough passes for a rounding error that builds up from step to step to reach a frame boundary.
  constexpr int kPasses = 50;
  for (const Case& c : cases) {
    // Names the case in a failure message, since the loop runs them all through the same
    // expectation.
    SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.fps) + " fps, " +
                 std::to_string(c.stepsPerS) + " updates per second" + (c.autoskip ? ", skipping" : "") +
                 (c.clockStart ? ", clock from " + std::to_string(*c.clockStart) + " s" : ", fixed steps"));
    const std::string pattern = WriteSequence("seq" + std::to_string(c.frames), c.frames, 1);
    AsyncTexture sequence;
    if (c.autoskip) sequence.AutoSkip();
    Start(sequence, c.fps, true, 1, pattern);
    // Sequences of two and three frames run with their textures kept, those of six with frames
    // dropped and asked for again, so both ways of holding frames are covered. The call has to
    // follow the load.
    if (c.frames <= 5) sequence.TryKeepTexture();
    // The first mismatch stops both loops, so a case that drifts reports one line instead of one
    // for each later frame.
    std::string wrong;
    for (int pass = 0; pass < kPasses && wrong.empty(); ++pass)
      for (int frame = 1; frame <= c.frames && wrong.empty(); ++frame) {
        // Updates are numbered through all passes: frame 1 of pass 2 in a three-frame sequence is
        // update 2 * 3 + 1 - 1 = 6.
        const int update = pass * c.frames + frame - 1;
        // Update 0 takes no time because the sequence already stands on frame 1. Update n then
        // takes the step that leads from n - 1 to n.
        const double step = update == 0 ? 0.0 : FrameTime(c.stepsPerS, update - 1, c.clockStart);
        // Has to be asked before Update and with the same step, as it foretells the count that
        // Update is about to reach.
        const std::int64_t foreseen = sequence.GetNextLoopCount(step);
        const AsyncTexture::Frame shown = sequence.Update(step);
        Settle();
        // The first Update may still show the previous image while a request is out. After Settle
        // a call with no time passing gives the image that belongs to the same order.
        const int drawn = FrameOf(sequence.Update(0).color);
        if (shown.order != frame || drawn != frame || sequence.GetLoopCount() != pass || foreseen != pass)
          wrong = "pass " + std::to_string(pass) + " showed frame " + std::to_string(shown.order) +
                  " (drawn " + std::to_string(drawn) + ", loops " + std::to_string(sequence.GetLoopCount()) +
                  ", foreseen " + std::to_string(foreseen) + ") where frame " + std::to_string(frame) +
                  " belongs";
      }
    EXPECT_EQ(wrong, "");
  }
}

// Two numbers are followed here: the order that Update answers goes with the time, while
// currentOrder goes with the frames last asked for. They part while a request is outstanding.
TEST_F(AsyncTextureTest, TheFrameOnScreenStaysWhileTheNextBatchLoads) {
  const std::string pattern = WriteSequence("seq", 10, 5);
  AsyncTexture sequence;
  Start(sequence, 10, true, 5, pattern);
  // Frame 6 is held, but frame 7 is asked for with it: until it arrives the previous frame shows.
  const AsyncTexture::Frame six = sequence.Update(0.1);
  EXPECT_EQ(six.order, 6);
  EXPECT_EQ(FrameOf(six.color), 5);
  // The time moves on to frame 7 meanwhile, but the frame waits for the outstanding request.
  const AsyncTexture::Frame waiting = sequence.Update(0.1);
  EXPECT_EQ(waiting.order, 7);
  EXPECT_EQ(FrameOf(waiting.color), 5);
  // The answer above was already 7, but frame 7 has not arrived, so the sequence has not moved its
  // current frame on.
  EXPECT_EQ(sequence.fields().currentOrder, 6);
  Settle();
  // This call makes 7 current and asks for 8, which puts the sequence back into waiting; a further
  // Settle is needed before 7 is handed out.
  EXPECT_EQ(FrameOf(sequence.Update(0).color), 6) << "now at 7, frame 8 loading: 6 shows";
  EXPECT_EQ(sequence.fields().currentOrder, 7);
  Settle();
  EXPECT_EQ(FrameOf(sequence.Update(0).color), 7);
}

TEST_F(AsyncTextureTest, OnlyThePreviousCurrentAndFollowingFramesAreKept) {
  const std::string pattern = WriteSequence("seq", 10, 1);
  AsyncTexture sequence;
  Start(sequence, 10, true, 1, pattern);
  // Holding a pointer keeps the object alive after the sequence lets go of it, so its state can be
  // examined at the end.
  tamrixcore::TexturePtr firstFrame = sequence.Update(0).color;
  ASSERT_EQ(FrameOf(firstFrame), 1);
  // Twelve steps in a sequence of ten carry the check over the wrap, where the neighbours of the
  // current frame lie at opposite ends of the numbering.
  for (int step = 0; step < 12; ++step) {
    sequence.Update(0.1);
    Settle();
    EXPECT_LE(sequence.HeldFrames(), 3u);
  }
  // Discarding empties the texture even for those who still hold it, so a caller must not go on
  // using a frame once the sequence has moved past it.
  EXPECT_TRUE(firstFrame->Pixels().empty()) << "a dropped frame is discarded";
}

// Three frames at 10 fps last 0.3 s, so the third step of 0.1 s reaches the end.
TEST_F(AsyncTextureTest, ASequenceThatDoesNotRepeatEndsWithItsLastFrameThenShowsNothing) {
  const std::string pattern = WriteSequence("seq", 3, 1);
  AsyncTexture sequence;
  sequence.UsingPremultiplyAlphaMode();
  Start(sequence, 10, false, 1, pattern);
  EXPECT_EQ(sequence.Update(0.1).order, 2);
  Settle();
  EXPECT_EQ(sequence.Update(0.1).order, 3);
  Settle();
  EXPECT_EQ(FrameOf(sequence.Update(0).color), 3);

  const AsyncTexture::Frame ended = sequence.Update(0.1);
  EXPECT_FALSE(ended.playing);
  EXPECT_EQ(ended.order, 3);
  // The final frame is handed over with its pixels intact although the sequence holds nothing any
  // more; earlier frames are discarded when dropped.
  EXPECT_EQ(FrameOf(ended.color), 3) << "the last frame stays with the caller, not discarded";
  EXPECT_EQ(sequence.HeldFrames(), 0u);
  EXPECT_EQ(sequence.GetLoopCount(), 1) << "an end keeps the count";
  EXPECT_FALSE(sequence.fields().premul) << "an end clears the flags";
  EXPECT_FALSE(sequence.fields().fps.has_value());

  // Asked twice, to show that the answer after an end is stable and does not depend on being the
  // first call.
  for (int call = 0; call < 2; ++call) {
    const AsyncTexture::Frame after = sequence.Update(0.1);
    EXPECT_EQ(after.color, nullptr);
    EXPECT_EQ(after.order, -1);
    EXPECT_EQ(after.alpha, nullptr);
    EXPECT_FALSE(after.playing);
  }
}

TEST_F(AsyncTextureTest, FramesArrivingAfterAnEndChangeNothing) {
  const std::string pattern = WriteSequence("seq", 2, 1);
  AsyncTexture sequence;
  // Needed for the end to come in one step: without it the 1.0 s would move on a single frame and
  // the sequence would still be playing.
  sequence.AutoSkip();
  ASSERT_TRUE(sequence.SequentialLoad(10, false, 1, pattern));
  sequence.Preloading();  // frames 1 and 2 asked for
  sequence.Update(1.0);   // and the sequence ends before they arrive
  // The answers for frames 1 and 2 are delivered here, to a sequence that has already ended.
  Settle();
  EXPECT_EQ(sequence.HeldFrames(), 0u);
  EXPECT_EQ(sequence.fields().isLoading, 0);
  EXPECT_EQ(sequence.Update(0).order, -1);
}

TEST_F(AsyncTextureTest, AnswersForAnEarlierLoadDoNotReachTheNextOne) {
  const std::string first = WriteSequence("first", 3, 1);
  // Both sequences carry the same pixel values for the same frame numbers, so the different stem
  // is what tells their frames apart.
  const std::string second = WriteSequence("second", 3, 1, 3, "other");
  AsyncTexture sequence;
  ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, first));
  sequence.Preloading();
  // The second load comes while both requests of the first are unanswered, which is the overlap
  // under test.
  ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, second));
  Settle();
  EXPECT_EQ(sequence.HeldFrames(), 0u) << "the first sequence's frames were dropped";
  sequence.Preloading();
  Settle();
  EXPECT_TRUE(sequence.HasFrame(1));
  // Compares paths, because FrameOf would give 1 for either sequence.
  EXPECT_EQ(sequence.Update(0).color->GetPath(), SequenceTest::FrameFile(second, 1));
}

// With an alpha pattern a frame consists of two images, and the order in which they arrive is not
// to matter: the frame counts as held once its colour is there as well.
TEST_F(AsyncTextureTest, AnAlphaImageArrivingFirstDoesNotCompleteTheFrame) {
  const std::string colour = WriteSequence("colour", 2, 1);
  const std::string alpha = WriteSequence("alpha", 2, 1, 3, "mask");
  AsyncTexture sequence;
  ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, colour, alpha));
  EXPECT_EQ(sequence.fields().loadcount, 2);
  sequence.Preloading();
  // Deliver by hand, alpha before colour, ahead of the service's own answers.
  auto& registry = runtime::Current().Get<core::CallbackRegistry>();
  auto alphaTexture = std::make_shared<tamrixcore::TextureEntity>();
  auto colourTexture = std::make_shared<tamrixcore::TextureEntity>();
  // The arguments are the frame number, which of the frame's images it is (1 for colour, 2 for
  // alpha), and the texture.
  registry.CallbackFunction(sequence.CallbackIndex(),
                            {value::Int(1), value::Int(2), value::Value(alphaTexture)});
  EXPECT_FALSE(sequence.HasFrame(1));
  // The count is in frames, not images: half of frame 1 has come, so two frames are still awaited.
  EXPECT_EQ(sequence.fields().isLoading, 2);
  registry.CallbackFunction(sequence.CallbackIndex(),
                            {value::Int(1), value::Int(1), value::Value(colourTexture)});
  EXPECT_TRUE(sequence.HasFrame(1));
  EXPECT_EQ(sequence.fields().isLoading, 1);

  // Frame 1 is answered a second time here, and the count must still stop at 0 rather than fall
  // below it.
  Settle();  // the service's answers replace both and complete frame 2
  EXPECT_EQ(sequence.fields().isLoading, 0);
  const AsyncTexture::Frame shown = sequence.Update(0);
  // The colour made by hand was given no pixels, so reading 1 proves that the service's image took
  // its place.
  EXPECT_EQ(FrameOf(shown.color), 1);
  ASSERT_NE(shown.alpha, nullptr);
  EXPECT_EQ(shown.alpha->GetPath(), SequenceTest::FrameFile(alpha, 1));
}

// A load made while another runtime is current registers the arrival with the registry of the
// runtime the sequence was made in, where that runtime's texture service delivers it.
TEST_F(AsyncTextureTest, ALoadWhileAnotherRuntimeIsCurrentTakesItsFramesFromItsOwnRuntime) {
  const std::string pattern = WriteSequence("seq", 2, 1);
  runtime::Runtime& own = runtime::Current();
  // Constructed before the other runtime exists, which ties the sequence to this one.
  AsyncTexture sequence;
  {
    glimmora::testing::TestRuntime other;
    ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, pattern));
  }
  sequence.Preloading();
  auto colour = std::make_shared<tamrixcore::TextureEntity>();
  // Goes through the reference taken at the start, so the call reaches this registry whichever
  // runtime is current.
  own.Get<core::CallbackRegistry>().CallbackFunction(sequence.CallbackIndex(),
                                                     {value::Int(1), value::Int(1), value::Value(colour)});
  EXPECT_TRUE(sequence.HasFrame(1)) << "the arrival is registered with the sequence's own runtime";
  Settle();
  EXPECT_EQ(sequence.fields().isLoading, 0);
}

// The load clips 30 fps to the cap of 15, and the length follows the clipped rate: 3 / 15 = 0.2 s,
// where 30 fps would give 0.1 s.
TEST_F(AsyncTextureTest, TheFrameRateCapAppliesToLaterLoadsOfThisRuntime) {
  const std::string pattern = WriteSequence("seq", 3, 1);
  AsyncTexture::SetMaxfps(15);
  AsyncTexture sequence;
  ASSERT_TRUE(sequence.SequentialLoad(30, true, 1, pattern));
  EXPECT_EQ(*sequence.fields().fps, 15);
  EXPECT_DOUBLE_EQ(sequence.GetTotalTime(), 0.2);
  {
    glimmora::testing::TestRuntime other;
    EXPECT_EQ(AsyncTexture::GetMaxfps(), AsyncTexture::kDefaultMaxFps) << "the cap is per runtime";
  }
}

TEST_F(AsyncTextureTest, LoadFailuresAreReportedAndAnswerFalse) {
  AsyncTexture sequence;
  LogCapture log;
  // The folder has to exist, so that the failure comes from finding no frames in it.
  std::filesystem::create_directories(folder.path() / "empty");
  EXPECT_FALSE(sequence.SequentialLoad(10, true, 1, folder / "empty/frame%03d.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no texture in folder: " + folder / "empty/"));
  EXPECT_FALSE(sequence.SequentialLoad(10, true, 1, "frame%03d.png")) << "no folder";
  EXPECT_FALSE(sequence.SequentialLoad(10, true, 1, folder / "empty/frame.png")) << "no placeholder";
  EXPECT_FALSE(sequence.SequentialLoad(0, true, 1, folder / "empty/frame%03d.png")) << "no frame rate";
  // After failed loads the sequence answers as one that was never loaded, with order -1, and
  // Update may still be called.
  EXPECT_EQ(sequence.Update(0.1).order, -1) << "nothing to play";
}

TEST_F(AsyncTextureTest, KeepingFramesNeedsALoadAndAtMostFiveFrames) {
  AsyncTexture sequence;
  // The inner catch checks the message and throws on, so that EXPECT_THROW can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          sequence.TryKeepTexture();
        } catch (const value::Error& e) {
          EXPECT_STREQ(e.what(), "call this function after loaded!");
          throw;
        }
      },
      value::Error);

  const std::string many = WriteSequence("many", 6, 1);
  LogCapture log;
  ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, many));
  // Too many frames is no error: the call logs a warning and leaves the flag off, and the sequence
  // plays with its frames dropped as usual.
  sequence.TryKeepTexture();
  EXPECT_FALSE(sequence.fields().keeptexture);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "path " + folder / "many/" + " have to many texture to keep"));

  const std::string five = WriteSequence("five", 5, 1);
  AsyncTexture kept;
  ASSERT_TRUE(kept.SequentialLoad(10, true, 1, five));
  kept.TryKeepTexture();
  EXPECT_TRUE(kept.fields().keeptexture);
  kept.Preloading();
  Settle();
  // Five steps go through frames 2, 3, 4 and 5 and back to 1, by which time each of the five has
  // been asked for once.
  for (int step = 0; step < 5; ++step) {
    kept.Update(0.1);
    Settle();
  }
  EXPECT_EQ(kept.HeldFrames(), 5u) << "every frame stays";
  // Moves to frame 2 of the second pass; it and frame 3 after it are already held, so no request
  // goes out.
  kept.Update(0.1);
  EXPECT_EQ(kept.fields().isLoading, 0) << "the second pass asks for nothing";
}

TEST_F(AsyncTextureTest, GetSizeReadsTheCurrentFrameOrFallsBack) {
  const std::string pattern = WriteSequence("seq", 2, 1);
  AsyncTexture sequence;
  ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, pattern));
  LogCapture log;
  EXPECT_EQ(sequence.GetSize(), maths::vector2(128, 128)) << "before Preloading no frame is current";
  sequence.Preloading();
  // No Settle has run, so no frame has been delivered: the size is read from the current frame's
  // file.
  EXPECT_EQ(sequence.GetSize(), maths::vector2(2, 1));
  std::filesystem::remove(FrameFile(pattern, 1));
  // With the file gone the fallback returns, which shows that the size read a moment ago was not
  // remembered.
  EXPECT_EQ(sequence.GetSize(), maths::vector2(128, 128));
}

TEST_F(AsyncTextureTest, AMissingOrBrokenImageCountsAsLoadedAndPlayGoesOn) {
  const std::string pattern = WriteSequence("seq", 4, 1);
  // Frame 2 is not an image; frame 3 disappears after the count.
  {
    std::FILE* broken = std::fopen(FrameFile(pattern, 2).c_str(), "wb");
    ASSERT_NE(broken, nullptr);
    // The data starts like a PNG and then breaks off into text, so the file is found and opened
    // but cannot be decoded.
    std::fputs("\x89PNG not really", broken);
    std::fclose(broken);
  }
  AsyncTexture sequence;
  LogCapture log;
  Start(sequence, 10, true, 1, pattern);
  // Start has asked for frames 1 and 2 alone, so frame 3 was counted by the load but is gone
  // before its request.
  std::filesystem::remove(FrameFile(pattern, 3));
  EXPECT_EQ(FrameOf(sequence.Update(0).color), 1);
  EXPECT_TRUE(sequence.HasFrame(2)) << "the broken frame counts as loaded";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the image " + FrameFile(pattern, 2)));

  EXPECT_EQ(sequence.Update(0.1).order, 2);
  Settle();
  const AsyncTexture::Frame broken = sequence.Update(0);
  // A frame that could not be read is a texture without pixels, not null; callers have to look at
  // isReady.
  ASSERT_NE(broken.color, nullptr);
  EXPECT_TRUE(broken.color->Pixels().empty());
  EXPECT_FALSE(broken.color->isReady());
  Settle();
  EXPECT_EQ(sequence.Update(0.1).order, 3);
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the image " + FrameFile(pattern, 3)));
  EXPECT_EQ(sequence.Update(0.1).order, 4);
  Settle();
  EXPECT_EQ(FrameOf(sequence.Update(0).color), 4) << "play went on past both";
}

TEST_F(AsyncTextureTest, RequestsCarryThePremultipliedAndKeepSourceFlags) {
  const std::string pattern = WriteSequence("seq", 2, 1, 3, "frame", 128);
  AsyncTexture plain, flagged;
  // Both flags are set before Start, since they travel with the requests it sends.
  flagged.UsingPremultiplyAlphaMode();
  flagged.SetKeepSource(true);
  Start(plain, 10, true, 1, pattern);
  Start(flagged, 10, true, 1, pattern);
  const tamrixcore::TexturePtr a = plain.Update(0).color;
  const tamrixcore::TexturePtr b = flagged.Update(0).color;
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetWrap(), std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  EXPECT_EQ(a->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
  // Byte 1 is the green of the first pixel, written as 10. The red holds frame number 1, too small
  // to show clearly that it was multiplied.
  EXPECT_EQ(a->Pixels()[1], 10);
  EXPECT_EQ(b->Pixels()[1], 5) << "10 * 128 / 255, colour multiplied by alpha";
  EXPECT_TRUE(a->GetSourceStream().empty());
  EXPECT_FALSE(b->GetSourceStream().empty()) << "kept for readers of the source";
  // The cast gives null for any other kind of metadata, so this checks that the last entry
  // describes a premultiplied file.
  EXPECT_NE(dynamic_cast<const tamrixcore::TextureFilePremultiplyAlphaMetadata*>(b->Metadata().back().get()),
            nullptr);
}

}  // namespace
}  // namespace glimmora::render
