// The video-editing page's frame step beside its share of work done directly, in one run. The page
// holds ten mix effects and five subtitles (the example video page's tint and subtitle template), all
// over the frames played; each iteration the host's frame index and time move one frame on and the
// framework calls the page's synchronous update (the clock, the transaction centre, the video input,
// the smart-enhance proxy, the three managers' updates between the debug hooks). The reference calls
// the three managers' updates with the same index and time on the same page, nothing else.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/global_flags.h"
#include "pages/cutter/install.h"
#include "pages/cutter/main_cutter.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "scenefx/editor_touch_magic_manager.h"

namespace glimmora::pages::cutter {
namespace {

constexpr int kMixItems = 10;
constexpr int kSubtitles = 5;
constexpr double kFrame = 1.0 / 30.0;
constexpr std::int64_t kLastFrame = 100000;

const std::string kExamples = GLIMMORA_EXAMPLES_DIR;

// A runtime of the page's library on a phone platform, its clock the bench's, and the page with its
// items loaded.
struct Stage {
  runtime::OwnedRuntime rt;
  double now = 1000;
  std::unique_ptr<main_cutter> page;
  bool ready = false;

  Stage() {
    rt->Install(kLibrary);
    core::HostFlags flags = core::Flags();
    flags.platform = core::Platform::Android;
    core::SetFlags(flags);
    rt->Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    page = std::make_unique<main_cutter>(*rt);
    page->SetAgent(value::Value(page->Object()));
    ready = Yes("Initialize");
    for (int i = 0; i < kMixItems; ++i)
      ready = ready && Yes("SetMixeffect", {value::Value(kExamples + "/videopage/tint/config.json")}) &&
              Yes("SetCurMixeffectRange", {value::Int(0), value::Int(kLastFrame)});
    for (int i = 1; i <= kSubtitles; ++i)
      ready = ready &&
              Answer("AddSubtitle", {value::Value(kExamples + "/videopage/subtitle/config.json"),
                                     value::Value("HHHH")}) == value::Int(i) &&
              Yes("UpdateSubtitleTimeRange", {value::Int(i), value::Num(0), value::Num(1e9)});
  }
  value::Value Answer(std::string_view name, const value::Values& args = {}) {
    const std::optional<value::Values> answer = page->CallEntry(name, args);
    return answer && !answer->empty() ? answer->front() : value::Nil();
  }
  bool Yes(std::string_view name, const value::Values& args = {}) { return Answer(name, args).truthy(); }
  // The host's next frame: index and presentation time, the clock a frame on.
  void NextFrame(std::int64_t& frame) {
    frame = frame >= kLastFrame ? 0 : frame + 1;
    page->frameIndex = static_cast<double>(frame);
    page->lastpts = static_cast<double>(frame) * kFrame * 1000;
    now += kFrame;
  }
};

void BM_VideoPageFrameStep(benchmark::State& state) {
  Stage stage;
  if (!stage.ready) {
    state.SkipWithError("the page's items did not load");
    return;
  }
  runtime::RuntimeScope scope(*stage.rt);
  tamrixcore::Framework& framework = stage.rt->Get<tamrixcore::Engine>().GetFramework();
  std::int64_t frame = 0;
  for (auto _ : state) {
    stage.NextFrame(frame);
    framework.Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {});
  }
}
BENCHMARK(BM_VideoPageFrameStep)->Unit(benchmark::kMicrosecond);

void BM_VideoPageManagersDirect(benchmark::State& state) {
  Stage stage;
  if (!stage.ready) {
    state.SkipWithError("the page's items did not load");
    return;
  }
  runtime::RuntimeScope scope(*stage.rt);
  auto& mix = stage.rt->Get<scenefx::EditorMixEffectManager>();
  auto& touch = stage.rt->Get<scenefx::EditorTouchMagicManager>();
  auto& subtitles = stage.rt->Get<scenefx::EditorSDFSubtitleManager>();
  std::int64_t frame = 0;
  for (auto _ : state) {
    stage.NextFrame(frame);
    const double pts = stage.page->lastpts;
    mix.updateFrameInfo(frame, pts);
    touch.updateFrameInfo(frame, pts);
    subtitles.UpdateFrameInfo(frame, pts);
  }
}
BENCHMARK(BM_VideoPageManagersDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::pages::cutter
