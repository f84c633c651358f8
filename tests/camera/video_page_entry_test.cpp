// The video-editing page through the host API: the host's calls forwarded to the mix-effect and
// touch-magic layers, a material already preloaded loaded once, the preload again after a stroke,
// the frame index and presentation time handed on (standing still for the mix effects while the
// preview's time runs on), and a Windows host's own frame count. Over the example video page's
// materials (tools/authoring/videopage_example.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"

namespace glimmora {
namespace {

// The folder comes in as a macro from the build, so the materials are found whatever the working
// directory is.
const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
const std::string kTint = kExamples + "/videopage/tint/config.json";
const std::string kSparkle = kExamples + "/videopage/sparkle/config.json";

// A host around one page without graphics, with a clock that moves only when Frame is called and a
// log kept for exact comparison. The entry calls go through the public API, as a real host's
// would.
class VideoPageHost {
 public:
  explicit VideoPageHost(HostPlatform platform = HostPlatform::Android)
      : page_({.platform = platform,
               .page = Page::VideoEdit,
               .graphics = Graphics::None,
               .width = 36,
               .height = 64,
               .clock = [tick = tick_] { return *tick * 0.5; },
               .log =
                   [lines = lines_](LogLevel, std::string_view text) {
                     // The log callback and Count take the same lock, so a line may arrive from
                     // another thread while the test is reading.
                     std::lock_guard lock(lines->mutex);
                     lines->text.emplace_back(text);
                   }}) {
    page_.Initialize();
  }
  Glimmora& operator*() { return page_; }
  Glimmora* operator->() { return &page_; }
  // One host frame half a second after the last.
  void Frame() {
    // The tick goes up after the frame, so the first frame runs at 0 s, the second at 0.5 s and
    // the third at 1 s.
    page_.Frame();
    ++*tick_;
  }
  bool Said(const std::string& line) const { return Count(line) > 0; }
  // Compares whole lines, not parts of them: a line ending in "frameIndex2" does not count for one
  // ending in "frameIndex20".
  long Count(const std::string& line) const {
    std::lock_guard lock(lines_->mutex);
    return std::count(lines_->text.begin(), lines_->text.end(), line);
  }
  // True only for an answer whose first value is a bool and true. An unknown entry, an empty
  // answer or a value of another type all give false.
  bool Yes(std::string_view name, const EntryValues& args = {}) {
    const std::optional<EntryValues> answer = page_.Call(name, args);
    return answer && !answer->empty() && std::get_if<bool>(&answer->front()) &&
           std::get<bool>(answer->front());
  }

 private:
  struct Lines {
    std::mutex mutex;
    std::vector<std::string> text;
  };
  // Members are built in the order they are declared, and the page's callbacks copy these two
  // pointers. They must stay above page_, or the constructor would capture pointers not yet made.
  std::shared_ptr<int> tick_ = std::make_shared<int>(0);
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
  Glimmora page_;
};

TEST(VideoPageEntry, AStrokeIsAppliedFromTheHostsTimeAndTheMaterialPreloadedAgain) {
  VideoPageHost host;
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  // The second call with the same path still answers true, but only logs that the material is
  // there: the load line stays at one.
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  EXPECT_TRUE(host.Said("SetTouchMagic has preload!"));
  EXPECT_EQ(host.Count("EditorTouchMagicManager:LoadTouchMagic " + kSparkle), 1);
  EXPECT_TRUE(host.Yes("StartApplyTouchMagic", {std::int64_t{5}, std::int64_t{10}}));
  // Has to come before the touch and the frame: the stroke's start time is taken from this
  // presentation time, hence ts=5000 below.
  host->Call("UpdateFrameIndexAndPts", {std::int64_t{5}, 5000.0});
  // The middle of the 36 by 64 page.
  host->OnTouch(Glimmora::Touch::Press, 18, 32);
  host.Frame();
  EXPECT_TRUE(host.Said("_SetCacheStartTs ts=5000"));
  EXPECT_TRUE(host.Yes("StopApplyTouchMagic", {std::int64_t{6}}));
  // Ending the stroke uses up the preloaded material and loads it again for the next one, so the
  // count goes from 1 to 2.
  EXPECT_EQ(host.Count("EditorTouchMagicManager:LoadTouchMagic " + kSparkle), 2) << "preloaded again";
  EXPECT_TRUE(host.Yes("SetParticleScale", {2.5}));
  const std::optional<EntryValues> scale = host->Call("GetParticleScale");
  ASSERT_TRUE(scale && !scale->empty());
  EXPECT_DOUBLE_EQ(std::get<double>(scale->front()), 2.5);
  EXPECT_TRUE(host.Yes("RemoveLastTouchMagic", {std::int64_t{1}}));
  EXPECT_TRUE(host.Yes("ClearTouchMagic"));
  EXPECT_EQ(host->Call("SetParticleScale", {std::string("big")}), std::nullopt) << "a text is no scale";
  EXPECT_EQ(host->Call("NoSuchEntry"), std::nullopt);
}

TEST(VideoPageEntry, AMixEffectPlaysOnTheFramesOfItsRange) {
  VideoPageHost host;
  ASSERT_TRUE(host.Yes("SetMixeffect", {kTint}));
  // Both ends belong to the range: frames 2 and 3 play, 1 and 4 do not.
  ASSERT_TRUE(host.Yes("SetCurMixeffectRange", {std::int64_t{2}, std::int64_t{3}}));
  for (std::int64_t frame = 1; frame <= 4; ++frame) {
    host->Call("UpdateFrameIndexAndPts", {frame, 33.0 * static_cast<double>(frame)});
    host.Frame();
  }
  // The log line has no space between the id and "frameIndex", so the expected text is joined the
  // same way, for example "id:1frameIndex2".
  for (int frame = 1; frame <= 4; ++frame)
    EXPECT_EQ(host.Said("EditorMixEffectManager findActive id:1frameIndex" + std::to_string(frame)),
              frame == 2 || frame == 3)
        << frame;
  EXPECT_TRUE(host->Exec("RemoveLastMixeffect(1)"));
  EXPECT_TRUE(host.Said("UnloadLastMixEffect id 1"));
  // An unfinished call is reported as false and does not throw out of the page.
  EXPECT_FALSE(host->Exec("SetMixeffect("));
}

TEST(VideoPageEntry, ThePreviewsTimeRunsOnByTheFrameClock) {
  VideoPageHost host;
  // The host's time is set once and stays at 1000. The frame clock is at 0 s in the first frame
  // and 0.5 s in the second, so the preview reaches 1000 + 500 = 1500.
  host->Call("UpdateFrameIndexAndPts", {std::int64_t{1}, 1000.0});
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  host.Frame();
  EXPECT_TRUE(host.Yes("StartApplyTouchMagic", {std::int64_t{1}, std::int64_t{10}}));
  host->OnTouch(Glimmora::Touch::Press, 18, 32);
  EXPECT_TRUE(host.Yes("StartPreviewTouchMagic", {std::int64_t{1}}));
  host.Frame();  // half a second after the last frame; the host still reports 1000
  EXPECT_TRUE(host.Said("_SetCacheStartTs ts=1500")) << "the preview's time runs on from the host's";
  EXPECT_TRUE(host.Yes("StopPreviewTouchMagic"));
}

TEST(VideoPageEntry, AWindowsHostsFramesAreCountedByThePage) {
  VideoPageHost host(HostPlatform::Windows);
  ASSERT_TRUE(host.Yes("SetMixeffect", {kTint}));
  ASSERT_TRUE(host.Yes("SetCurMixeffectRange", {std::int64_t{2}, std::int64_t{2}}));
  // The host sends no frame index here. Three frames are enough to reach index 2 whether the count
  // begins at 0 or at 1.
  for (int i = 0; i < 3; ++i) host.Frame();
  EXPECT_TRUE(host.Said("EditorMixEffectManager findActive id:1frameIndex2"));
  EXPECT_FALSE(host.Said("EditorMixEffectManager findActive id:1frameIndex0"));
}

}  // namespace
}  // namespace glimmora
