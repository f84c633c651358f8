// The video-editing page through the host API: the host's calls forwarded to the mix-effect and
// touch-magic layers, a material already preloaded loaded once, the preload again after a stroke,
// the frame index and presentation time handed on (standing still for the mix effects while the
// preview's time runs on), and a Windows host's own frame count; the subtitle layer's entries with
// their answers, its emoji requests going to the host bridge and the host's answers coming back
// (or the request timing out with the frames), its fonts released at exit. Over the example video
// page's materials (tools/authoring/videopage_example.py, examples/videopage/make_subtitle_template.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "platform/host/recording_dovrapp.h"

namespace glimmora {
namespace {

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
const std::string kTint = kExamples + "/videopage/tint/config.json";
const std::string kSparkle = kExamples + "/videopage/sparkle/config.json";
const std::string kSubtitle = kExamples + "/videopage/subtitle/config.json";

// A video page behind the public host API, with no graphics, a small 36 by 64 view and a clock
// that moves when a test calls Frame. The constructor also initialises the page, so a test can
// call entries at once. A bridge is passed in where a test wants to see what the page asks of its
// host.
class VideoPageHost {
 public:
  explicit VideoPageHost(HostPlatform platform = HostPlatform::Android,
                         std::shared_ptr<host::Dovrapp> bridge = nullptr)
      : page_({.platform = platform,
               .page = Page::VideoEdit,
               .bridge = std::move(bridge),
               .graphics = Graphics::None,
               .width = 36,
               .height = 64,
               .clock = [tick = tick_] { return *tick * 0.5; },
               .log =
                   [lines = lines_](LogLevel, std::string_view text) {
                     // The callback and Count take the same lock, so a line logged from another
                     // thread cannot disturb a count.
                     std::lock_guard lock(lines->mutex);
                     lines->text.emplace_back(text);
                   }}) {
    page_.Initialize();
  }
  Glimmora& operator*() { return page_; }
  Glimmora* operator->() { return &page_; }
  // One host frame half a second after the last.
  void Frame() {
    // The frame runs at the present tick and the tick moves afterwards, so the first frame is at 0
    // seconds, the second at 0.5 and the third at 1.0. Tests that work out frame numbers or times
    // depend on this.
    page_.Frame();
    ++*tick_;
  }
  bool Said(const std::string& line) const { return Count(line) > 0; }
  long Count(const std::string& line) const {
    std::lock_guard lock(lines_->mutex);
    // Lines are compared whole, not by part, so a test has to give the complete text.
    return std::count(lines_->text.begin(), lines_->text.end(), line);
  }
  // Gives a whole number or nothing. A refused call, an empty answer and an answer of another
  // type, even a double such as 1.0, all come out as std::nullopt.
  std::optional<std::int64_t> Whole(std::string_view name, const EntryValues& args) {
    const std::optional<EntryValues> answer = page_.Call(name, args);
    if (!answer || answer->empty() || !std::get_if<std::int64_t>(&answer->front())) return std::nullopt;
    return std::get<std::int64_t>(answer->front());
  }
  // True just for an answer whose first value is the boolean true. A refusal, an empty answer and
  // a plain false all give false, so tests that need to see a refusal use Call and compare with
  // std::nullopt.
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
  // The tick and the lines stay above page_: its initialiser copies both pointers into the
  // callbacks, and members are initialised in the order of their declaration.
  std::shared_ptr<int> tick_ = std::make_shared<int>(0);
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
  Glimmora page_;
};

TEST(MainCutter, AStrokeIsAppliedFromTheHostsTimeAndTheMaterialPreloadedAgain) {
  VideoPageHost host;
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  EXPECT_TRUE(host.Said("SetTouchMagic has preload!"));
  EXPECT_EQ(host.Count("EditorTouchMagicManager:LoadTouchMagic " + kSparkle), 1);
  EXPECT_TRUE(host.Yes("StartApplyTouchMagic", {std::int64_t{5}, std::int64_t{10}}));
  // The host's time is handed over before the frame runs, because the stroke takes its start from
  // it: 5000.0 here becomes ts=5000 in the log. The press at 18, 32 is the middle of the view.
  host->Call("UpdateFrameIndexAndPts", {std::int64_t{5}, 5000.0});
  host->OnTouch(Glimmora::Touch::Press, 18, 32);
  host.Frame();
  EXPECT_TRUE(host.Said("_SetCacheStartTs ts=5000"));
  EXPECT_TRUE(host.Yes("StopApplyTouchMagic", {std::int64_t{6}}));
  EXPECT_EQ(host.Count("EditorTouchMagicManager:LoadTouchMagic " + kSparkle), 2) << "preloaded again";
  EXPECT_TRUE(host.Yes("SetParticleScale", {2.5}));
  const std::optional<EntryValues> scale = host->Call("GetParticleScale");
  ASSERT_TRUE(scale && !scale->empty());
  EXPECT_DOUBLE_EQ(std::get<double>(scale->front()), 2.5);
  EXPECT_TRUE(host.Yes("RemoveLastTouchMagic", {std::int64_t{1}}));
  EXPECT_TRUE(host.Yes("ClearTouchMagic"));
  // A wrong type is a refusal without an answer, just as an unknown entry is, and not an answer of
  // false.
  EXPECT_EQ(host->Call("SetParticleScale", {std::string("big")}), std::nullopt) << "a text is no scale";
  EXPECT_EQ(host->Call("NoSuchEntry"), std::nullopt);
}

// Ending a stroke before any material was set says so, instead of loading a config of no path; and
// removal counts far beyond the items there are end at once.
TEST(MainCutter, HostCallsOutOfOrderOrOfHugeCountsSayWhatTheyDid) {
  VideoPageHost host;
  EXPECT_TRUE(host.Yes("StopApplyTouchMagic", {std::int64_t{1}}));
  EXPECT_TRUE(host.Said("StopApplyTouchMagic: no touch magic was set, so none is preloaded again"));
  EXPECT_FALSE(host.Said("json file: not exist"));
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  ASSERT_TRUE(host.Yes("SetMixeffect", {kTint}));
  // A count of 2 to the power 62 would keep a loop that trusted it busy practically for ever, so
  // removal has to end when the items do. The check of "id 0" below allows at most one line for a
  // removal that finds nothing.
  EXPECT_TRUE(host.Yes("RemoveLastTouchMagic", {std::int64_t{1} << 62}));
  EXPECT_TRUE(host.Yes("RemoveLastMixeffect", {std::int64_t{1} << 62}));
  EXPECT_LE(host.Count("UnloadLastMixEffect id 0"), 1);
  host.Frame();
}

TEST(MainCutter, AMixEffectPlaysOnTheFramesOfItsRange) {
  VideoPageHost host;
  ASSERT_TRUE(host.Yes("SetMixeffect", {kTint}));
  ASSERT_TRUE(host.Yes("SetCurMixeffectRange", {std::int64_t{2}, std::int64_t{3}}));
  for (std::int64_t frame = 1; frame <= 4; ++frame) {
    // Each frame's number is given before the frame is run. With the range 2 to 3, both ends
    // included, frames 1 and 4 must not find the effect and frames 2 and 3 must.
    host->Call("UpdateFrameIndexAndPts", {frame, 33.0 * static_cast<double>(frame)});
    host.Frame();
  }
  for (int frame = 1; frame <= 4; ++frame)
    EXPECT_EQ(host.Said("EditorMixEffectManager findActive id:1frameIndex" + std::to_string(frame)),
              frame == 2 || frame == 3)
        << frame;
  // Exec takes the same operation as command text. The text with an open bracket further down
  // cannot be parsed and gives false.
  EXPECT_TRUE(host->Exec("RemoveLastMixeffect(1)"));
  EXPECT_TRUE(host.Said("UnloadLastMixEffect id 1"));
  EXPECT_FALSE(host->Exec("SetMixeffect("));
}

TEST(MainCutter, ThePreviewsTimeRunsOnByTheFrameClock) {
  VideoPageHost host;
  host->Call("UpdateFrameIndexAndPts", {std::int64_t{1}, 1000.0});
  ASSERT_TRUE(host.Yes("SetTouchMagic", {kSparkle}));
  // This frame runs at 0 seconds and sets the page's clock. The one after the preview starts runs
  // at 0.5, so the touch time becomes 1000 + 500 = 1500, the value that the log must show.
  host.Frame();
  EXPECT_TRUE(host.Yes("StartApplyTouchMagic", {std::int64_t{1}, std::int64_t{10}}));
  host->OnTouch(Glimmora::Touch::Press, 18, 32);
  EXPECT_TRUE(host.Yes("StartPreviewTouchMagic", {std::int64_t{1}}));
  host.Frame();  // half a second after the last frame; the host still reports 1000
  EXPECT_TRUE(host.Said("_SetCacheStartTs ts=1500")) << "the preview's time runs on from the host's";
  EXPECT_TRUE(host.Yes("StopPreviewTouchMagic"));
}

// On Windows the page counts its frames itself, 24 a second: half a second a host frame is 12 frames.
TEST(MainCutter, AWindowsHostsFramesAreCountedByThePage) {
  VideoPageHost host(HostPlatform::Windows);
  ASSERT_TRUE(host.Yes("SetMixeffect", {kTint}));
  // The range is the single frame 24 and the host never reports a frame number, so the effect can
  // be found only through the page's own count. Frame 12 is passed on the way and must not find
  // it.
  ASSERT_TRUE(host.Yes("SetCurMixeffectRange", {std::int64_t{24}, std::int64_t{24}}));
  for (int i = 0; i < 3; ++i) host.Frame();  // the frames 0, 12 and 24
  EXPECT_TRUE(host.Said("EditorMixEffectManager findActive id:1frameIndex24"));
  EXPECT_FALSE(host.Said("EditorMixEffectManager findActive id:1frameIndex12"));
}

TEST(MainCutter, TheSubtitleEntriesAnswerWhatTheLayerAnswers) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  VideoPageHost host(HostPlatform::Android, bridge);
  const std::int64_t one = 1;
  EXPECT_EQ(host.Whole("AddSubtitle", {kSubtitle, std::string("HHHH")}), 1);
  // The failed template answers 0, which is no subtitle's id, and uses none up: the ids given out
  // in this test are 1 here and 2 at the end.
  EXPECT_EQ(host.Whole("AddSubtitle", {kExamples + "/videopage/none/config.json"}), 0)
      << "a template that fails";
  EXPECT_TRUE(host.Yes("UpdateFontColor", {one, std::vector<double>{1, 0, 0, 1}, false}));
  EXPECT_TRUE(host.Yes("UpdateFontColor", {one})) << "no colour: the gradient";
  EXPECT_TRUE(host.Yes("SetSubtitleFontPosition", {one, std::vector<double>{0.25, 0.75}}));
  EXPECT_TRUE(host.Yes("SetSubtitleFontScale", {one, 1.5, true}));
  EXPECT_TRUE(host.Yes("SetSubtitleFontRotation", {one, 0.25}));
  EXPECT_TRUE(host.Yes("UpdateSubtitleTimeRange", {one, 0.0, 1000.0}));
  EXPECT_TRUE(host.Yes("SetSubtitleFontAlpha", {one, 0.5}));
  EXPECT_TRUE(host.Yes("SetTopRenderOrder", {one}));
  EXPECT_TRUE(host.Yes("SetOriginRenderOrder", {one}));
  EXPECT_TRUE(host.Yes("SetSubtitleVisible", {one, false}));
  EXPECT_TRUE(host.Yes("UpdateSubtitleText", {one, std::string("HH")}));
  EXPECT_TRUE(host.Yes("SetPadding", {4.0}));
  EXPECT_TRUE(host.Yes("GetSubtitleInfo", {one}));
  // The entry itself answers just true; the details arrive at the bridge under the subtitle's id.
  // The text is "HH" because UpdateSubtitleText replaced the first "HHHH".
  ASSERT_TRUE(bridge->subtitleCaches.infos.contains(1)) << "the information goes to the host";
  EXPECT_EQ(bridge->subtitleCaches.infos[1]->rawget("text"), value::Value("HH"));
  for (const char* name : {"SetSubtitleFontAlpha", "SetSubtitleVisible", "GetSubtitleInfo"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(host.Yes(name, {std::int64_t{9}, 0.5})) << "no subtitle has the id";
  }
  EXPECT_FALSE(host->Call("SetSubtitleFontPosition", {one, 0.5})) << "a position is a list of two numbers";
  EXPECT_TRUE(host.Said("SetSubtitleFontPosition: argument 2 is not a position (a list of two numbers)"));
  EXPECT_FALSE(host->Call("UpdateFontColor", {one, std::vector<double>{1, 0}, false}));
  EXPECT_FALSE(host->Call("AddSubtitle", {kSubtitle, 3.0})) << "a text or nothing";
  // An edit state is open once at a time, so the second entry is refused. The subtitle is removed
  // inside it, and leaving with false undoes the removal, which the alpha call on id 1 proves.
  // Leaving again finds no open state and answers false.
  EXPECT_TRUE(host.Yes("EnterEditState"));
  EXPECT_FALSE(host.Yes("EnterEditState"));
  EXPECT_TRUE(host.Yes("RemoveSubtitle", {one}));
  EXPECT_TRUE(host.Yes("ExitEditState", {false}));
  EXPECT_FALSE(host.Yes("ExitEditState", {true}));
  EXPECT_TRUE(host.Yes("SetSubtitleFontAlpha", {one, 1.0})) << "rolled back";
  EXPECT_TRUE(host.Yes("RemoveAllSubtitles"));
  EXPECT_FALSE(host.Yes("SetSubtitleFontAlpha", {one, 1.0}));
  EXPECT_EQ(host.Whole("AddSubtitle", {kSubtitle}), 2) << "ids are never handed out twice";
}

TEST(MainCutter, AnEmojiRequestGoesToTheHostAndItsAnswerComesBack) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  VideoPageHost host(HostPlatform::Android, bridge);
  // The text mixes a letter and an emoji, and just the emoji is asked for: 128512 is U+1F600 in
  // decimal.
  ASSERT_EQ(host.Whole("AddSubtitle", {kSubtitle, std::string("a\U0001F600")}), 1);
  ASSERT_EQ(bridge->ai.requests.size(), 1u);
  // Copied, not referenced: the answer below makes the page send a second request, and the growing
  // list may move its elements.
  const host::HostRequest emoji = bridge->ai.requests[0];
  EXPECT_EQ(emoji.json, R"({"emoji":[128512]})");
  host->PushResponse(emoji.requestType, emoji.id, R"({"emoji":[128512]})");
  EXPECT_TRUE(host.Said("====> SDFSubtitleNodeBehavior::_Ready"));
  const auto& calls = bridge->subtitleCaches.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      "TextureStreamRepo:GetTextureStreams " + std::to_string(emoji.id)),
            calls.end())
      << "the host's pictures are fetched for the answered request";
  ASSERT_EQ(bridge->ai.requests.size(), 2u) << "then the host is asked for a frame";
  EXPECT_NE(bridge->ai.requests[1].requestType, emoji.requestType);
  // The same answer a second time finds no waiter, because the first delivery closed the
  // transaction. It is logged and dropped, with the type and id in the line.
  host->PushResponse(emoji.requestType, emoji.id, R"({"emoji":[128512]})");
  EXPECT_TRUE(host.Said("drop transaction " + std::to_string(emoji.requestType) + "," +
                        std::to_string(emoji.id) + R"(,{"emoji":[128512]})"))
      << "an answer nobody waits for";
}

TEST(MainCutter, AnEmojiRequestTheHostLeavesUnansweredTimesOutWithTheFrames) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  VideoPageHost host(HostPlatform::Android, bridge);
  ASSERT_EQ(host.Whole("AddSubtitle", {kSubtitle, std::string("\U0001F600")}), 1);
  ASSERT_EQ(bridge->ai.requests.size(), 1u);
  const std::string cleared = "TransactionCenter Clear ... " + std::to_string(bridge->ai.requests[0].id);
  // These two frames run at 0 and 0.5 seconds, so the request is still waiting. The eight that
  // follow run from 1.0 to 4.5 seconds and carry it past its limit. Time-outs advance with the
  // frames, so a host that runs none would see none.
  host.Frame();
  host.Frame();
  EXPECT_FALSE(host.Said(cleared));
  for (int i = 0; i < 8; ++i) host.Frame();  // half a second each: well past the two seconds it waits
  EXPECT_TRUE(host.Said(cleared));
  EXPECT_TRUE(host.Said("====> SDFSubtitleNodeBehavior::_TimeOut"));
}

TEST(MainCutter, ExitReleasesTheSubtitleFontsOnce) {
  VideoPageHost host;
  ASSERT_EQ(host.Whole("AddSubtitle", {kSubtitle, std::string("HHHH")}), 1);
  EXPECT_FALSE(host.Said("[EditorSDFSubtitleManager] Clear Font Resource"));
  // The second Exit also answers true but has nothing left to release, which the count of one line
  // confirms.
  EXPECT_TRUE(host->Exit());
  EXPECT_TRUE(host->Exit());
  EXPECT_EQ(host.Count("[EditorSDFSubtitleManager] Clear Font Resource"), 1);
}

// The audio nodes through the page: refusals before the node and without a path, the player's Stop
// answer passed on, Clear answering true; and the smart enhancement switched on and off by the host.
TEST(MainCutter, TheAudioNodesAndTheSmartEnhancementAnswerThroughThePage) {
  VideoPageHost host;
  struct Call {
    const char* name;
    EntryValues args;
    bool answer;
  };
  // The table is one story told in order, so its lines cannot be moved freely. The stretch node
  // refuses work until it is made, and Start also needs a path from SetParam. The first Stop ends
  // the playing, so the second finds nothing to stop. Making or clearing twice answers true both
  // times but does its work once, as the counts below show. The record node follows the same
  // pattern, without a path.
  const Call calls[] = {
      {"AudioStretchStart", {}, false},
      {"AudioStretchSetParam", {std::string("comm:a.wav"), 1.5}, false},
      {"AudioStretchStop", {}, false},
      {"CreartAudioStretch", {}, true},
      {"CreartAudioStretch", {}, true},
      {"AudioStretchStart", {}, false},
      {"AudioStretchSetParam", {std::string("comm:a.wav"), 1.5}, true},
      {"AudioStretchStart", {}, true},
      {"AudioStretchStop", {}, true},
      {"AudioStretchStop", {}, false},
      {"AudioStretchClear", {}, true},
      {"AudioStretchClear", {}, true},
      {"StartRecord", {}, false},
      {"StopRecord", {}, false},
      {"CreartAudioRecord", {}, true},
      {"StartRecord", {}, true},
      {"StopRecord", {}, true},
      {"AudioRecordClear", {}, true},
      {"EnableSmartEnhance", {false, std::int64_t{0}, std::int64_t{0}}, true},
      {"EnableSmartEnhance", {true, std::int64_t{2}, std::int64_t{300}}, true},
      {"EnableSmartEnhance", {false, std::int64_t{0}, std::int64_t{0}}, true},
  };
  for (const Call& call : calls) {
    EXPECT_EQ(host.Yes(call.name, call.args), call.answer) << call.name;
    // A frame runs after each call, so the page is also stepped in every state between them, such
    // as with a node made but no path set.
    host.Frame();
  }
  EXPECT_EQ(host.Count("AudioStretch:CreartAudioStretch"), 1);
  EXPECT_EQ(host.Count("AudioStretch:Clear"), 1);
  EXPECT_EQ(host.Count("AudioRecord:CreartAudioRecord"), 1);
  // Two lines for the disabling calls before and after the one that enables: each call is logged,
  // even when there was nothing to switch off.
  EXPECT_EQ(host.Count("[main_cutter::EnableSmartEnhance]enable: false, level: 0, shiftMs: 0"), 2);
  EXPECT_EQ(host.Count("[main_cutter::EnableSmartEnhance]enable: true, level: 2, shiftMs: 300"), 1);
  EXPECT_EQ(host->Call("AudioStretchSetParam", {std::int64_t{3}, 1.0}), std::nullopt)
      << "a number is no path";
}

}  // namespace
}  // namespace glimmora
