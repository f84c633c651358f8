// How a version "3.0" 2D sticker plays for its agent: loops, starts while playing, pauses and resumes.
#include "sticker/sticker2d/play3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace glimmora::sticker::sticker2d {
namespace {

// A real-time clock over `frames` frames at `fps`: every advance adds its whole time.
class TestClock : public FrameClock {
 public:
  TestClock(std::int64_t frames, double fps) : frames_(frames), fps_(fps) {}
  std::optional<std::int64_t> Advance(double t) override {
    // Whole passes are taken off in a loop, so one long step can count several: 0.25 s on a 0.1 s
    // pass counts two and leaves 0.05 s. The loop ends only for a positive total time, so a clock
    // needs at least one frame.
    time_ += t;
    while (time_ >= TotalTime()) time_ -= TotalTime(), ++loops_;
    // The 1e-9 lifts a product that rounding left just under a whole number; the min keeps that
    // lift from passing the last index.
    return std::min(frames_ - 1, static_cast<std::int64_t>(std::floor(time_ * fps_ + 1e-9)));
  }
  // A seek leaves the loop count alone, so only time that runs through Advance counts as a pass.
  void SetTime(double seconds) override { time_ = seconds; }
  double TotalTime() const override { return static_cast<double>(frames_) / fps_; }
  std::int64_t LoopCount() const override { return loops_; }
  void ResetLoopCount() override { loops_ = 0; }
  double time() const { return time_; }

 private:
  std::int64_t frames_;
  double fps_;
  double time_ = 0;
  std::int64_t loops_ = 0;
};

TEST(StickerPlay3, AStickerIsIdleUntilStarted) {
  TestClock clock(4, 30);
  Play3 play(clock);
  EXPECT_TRUE(play.Finished());
  EXPECT_FALSE(play.Step(0.1));
  // Time given to an idle sticker must not reach the clock, or a later start would begin partway
  // through the pass.
  EXPECT_EQ(clock.time(), 0);
}

TEST(StickerPlay3, TwoLoopsFinishAtTheSecondWrapAfterTheStart) {
  TestClock clock(3, 30);  // 0.1 s a pass
  Play3 play(clock);
  clock.SetTime(0.05);
  play.Start(2, false);
  play.Step(0);  // the start's own step resets the loop count
  // From 0.05 the three steps go to 0.11 (wraps to 0.01), 0.07 and 0.13 (wraps to 0.03). Loops are
  // counted in wraps, so two loops begun mid-pass end after 0.18 s here, not after two full
  // passes.
  play.Step(0.06);
  EXPECT_FALSE(play.Finished());  // first wrap
  play.Step(0.06);
  EXPECT_FALSE(play.Finished());
  play.Step(0.06);
  EXPECT_TRUE(play.Finished());  // second wrap
  EXPECT_EQ(play.loop(), 0);
}

TEST(StickerPlay3, EndlessPlayNeverFinishesByItself) {
  TestClock clock(3, 30);
  Play3 play(clock);
  play.Start(0, false);
  for (int k = 0; k < 50; ++k) play.Step(0.1);
  EXPECT_FALSE(play.Finished());
}

TEST(StickerPlay3, AStartWhilePlayingChangesNothing) {
  TestClock clock(3, 30);
  Play3 play(clock);
  play.Start(2, false);
  play.Step(0.05);
  play.Start(7, false);
  EXPECT_EQ(play.loop(), 2);
  EXPECT_NEAR(clock.time(), 0.05, 1e-12);
}

TEST(StickerPlay3, AResumingStartContinuesFromTheHeldFrame) {
  TestClock clock(6, 30);
  Play3 play(clock);
  play.Start(0, false);
  play.Step(0.1);  // frame 3
  play.Stop(true, false);
  EXPECT_EQ(play.Step(0), 3);  // held while paused
  play.Start(1, true);
  EXPECT_FALSE(play.paused());
  // The resuming start takes the new loop count but keeps the clock, so a step of 0 shows the held
  // frame.
  EXPECT_EQ(play.Step(0), 3);
  EXPECT_EQ(play.loop(), 1);
}

TEST(StickerPlay3, AResumeAfterALastFramePausePlaysFromTheFirstFrame) {
  TestClock clock(6, 30);
  Play3 play(clock);
  play.Start(0, false);
  play.Step(0.05);
  play.SeekToLast();
  play.Stop(true, true);
  // The seek leaves the clock at 0.2 - 0.0001 s, which times 30 is 5.997 and floors to frame 5.
  EXPECT_EQ(play.Step(0), 5);
  play.Start(0, true);
  EXPECT_EQ(play.Step(0), 0);
}

TEST(StickerPlay3, SeekToLastStopsJustBeforeTheEndOfThePass) {
  TestClock one(1, 30);
  Play3 play(one);
  play.SeekToLast();
  EXPECT_NEAR(one.time(), 1.0 / 30 - 0.0001, 1e-12);
  play.SeekToMiddle();
  EXPECT_NEAR(one.time(), 1.0 / 60, 1e-12);
  // A pass no longer than the 0.0001 margin gives 0, never a negative time.
  EXPECT_EQ(LastFrameTime(0.0001), 0.0);
  EXPECT_EQ(LastFrameTime(0), 0.0);
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
