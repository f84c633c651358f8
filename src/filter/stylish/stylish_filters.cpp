/*
 * Loads a chain of camera effects from a package's JSON config and drives it with a frame counter.
 * Initialize stores the layer name that LoadConfig uses to find the camera, so it has to come
 * first. LoadConfig builds the sequence and sets the loaded flag, without which Update does
 * nothing. The counter is the only clock the sequence receives.
 */
#include "filter/stylish/stylish_filters.h"

#include <charconv>

#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// The whole text must read as a number: "60" gives 60, while "60 " or an empty text gives absent,
// and the counter then never wraps.
std::optional<double> LoopOf(const value::Value& loop) {
  if (loop.isNumeric()) return loop.asNumber();
  const std::string* text = loop.asString();
  if (!text) return std::nullopt;
  double number = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return number;
}

}  // namespace

StylishFilters::StylishFilters(runtime::Runtime& runtime, LocalClock clock)
    : feature::FeatureModule("stylishFilters"), runtime_(runtime), clock_(std::move(clock)) {}

void StylishFilters::Initialize(const feature::FeatureSetup& setup) {
  cameraLayer_ = setup.layer;
  sequence_.reset();
  loop_ = 0;
  frameIndex_ = 0;
  loaded_ = false;
}

bool StylishFilters::LoadConfig(const std::string& configPath) {
  const value::TablePtr config = runtime_.Get<core::OrvelJson>().LaodJsonFile(configPath).asTable();
  if (!config) return true;  // the JSON loader has logged why
  const value::TablePtr chain = config->rawget("StylishFilters").asTable();
  if (!chain) return true;
  auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::size_t slash = configPath.rfind('/');
  if (slash != std::string::npos) files.SetResourcePath(configPath.substr(0, slash) + "/");
  loop_ = LoopOf(chain->rawget("Loop"));
  const value::Value effects = chain->rawget("MainCameraEffects");
  if (!effects.isAbsent()) {
    // The former effects are released before the new sequence is built. Without MainCameraEffects
    // this block is skipped and an earlier sequence stays.
    if (sequence_) sequence_->Release();
    sequence_ = std::make_unique<MainCameraSequence>(
        effects, runtime_.Get<render::RenderQueue>().GetCamera(render::LayerId(cameraLayer_)),
        StylishServices{files, runtime_.Get<core::OrvelJson>(), clock_});
  }
  loaded_ = true;
  return true;
}

void StylishFilters::Update(double) {
  if (!loaded_) return;
  if (sequence_) sequence_->Update(frameIndex_);
  ++frameIndex_;
  // The test follows the increment, so a Loop of 2.5 plays frames 0, 1 and 2, then 3 wraps to 0.
  if (loop_ && *loop_ > 0 && static_cast<double>(frameIndex_) >= *loop_) frameIndex_ = 0;
}

void StylishFilters::SetShow(bool show) {
  if (sequence_) sequence_->SetShow(show);
}

void StylishFilters::OnRecordStart() {
  frameIndex_ = 0;
}

bool StylishFilters::ReleaseResource() {
  if (sequence_) sequence_->Release();
  sequence_.reset();
  loaded_ = false;
  return true;
}

}  // namespace glimmora::filter
