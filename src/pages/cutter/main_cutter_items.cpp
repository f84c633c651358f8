// The video page's item operations: mix effects and touch magic, each forwarded to its manager with
// the page's scene, logged as the page logs them, a full collection after every removal.
#include <cstdint>
#include <string>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "pages/cutter/entry_arguments.h"
#include "pages/cutter/main_cutter.h"
#include "runtime/runtime.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_touch_magic_manager.h"

namespace glimmora::pages::cutter {

// Reads the configuration file on each call and answers what the manager's load answers. The
// runtime scope is opened here as well as in Offer, so the method also works when called directly.
bool main_cutter::SetMixeffect(const std::string& path) {
  runtime::RuntimeScope scope(runtime_);
  core::LOG("SetMixeffect Path:" + path);
  return mix_.LoadMixeffect(cutterScene, path, core::LaodJsonFile(path));
}

// Serves both the host's operation and the preload after a stroke, and answers true when the
// bundle is ready, whether it was loaded now or before.
bool main_cutter::SetTouchMagic(const std::string& path) {
  runtime::RuntimeScope scope(runtime_);
  core::LOG("SetTouchMagic Path:" + path);
  // Asked before the file is read, so setting the same path again costs no reading or loading
  // while the manager still holds that bundle.
  if (touch_.HasTouchMagicLoaded(path)) {
    core::LOG("SetTouchMagic has preload!");
    return true;
  }
  // A configuration that cannot be read (logged by the reader) loads nothing, so the bundle preloaded
  // before stays.
  const value::Value config = core::LaodJsonFile(path);
  if (config.isNil()) return false;
  return touch_.LoadTouchMagic(cutterScene, path, config);
}

void main_cutter::BindItemEntries() {
  using Whole = std::int64_t;
  // ---- mix effects ----
  Offer(Op::SetMixeffect,
        TypedEntry("SetMixeffect", [this](const std::string& path) { return SetMixeffect(path); }));
  Offer(Op::RemoveLastMixeffect, TypedEntry("RemoveLastMixeffect", [this](Whole effectNum) {
          core::LOG("RemoveLastMixeffect");
          mix_.RemoveLastMixeffect(effectNum, cutterScene);
          // Collected only after the manager has dropped the effects; a collection run earlier
          // would still find them in use.
          Collect();
          return true;
        }));
  Offer(Op::SetCurMixeffectRange, TypedEntry("SetCurMixeffectRange", [this](Whole start, Whole end) {
          mix_.SetCurMixeffectRange(start, end);
          return true;
        }));
  Offer(Op::ClearMixeffect, TypedEntry("ClearMixeffect", [this]() {
          core::LOG("ClearMixeffect");
          mix_.ClearMixeffect(cutterScene);
          Collect();
          return true;
        }));
  // ---- touch magic ----
  Offer(Op::SetTouchMagic,
        TypedEntry("SetTouchMagic", [this](const std::string& path) { return SetTouchMagic(path); }));
  // The two frame numbers go only into the log; the manager's call takes none.
  Offer(
      Op::StartApplyTouchMagic,
      TypedEntry("StartApplyTouchMagic", [this](Whole startFrameIndex, Whole frameNum) {
        core::LOG("StartApplyTouchMagic " + std::to_string(startFrameIndex) + " " + std::to_string(frameNum));
        touch_.StartApplyTouchMagic();
        return true;
      }));
  // Ends the stroke and makes the same bundle ready for another one, so the host need not send
  // SetTouchMagic between strokes. The stroke is stopped first, and only then is the manager asked
  // which path to load again.
  Offer(Op::StopApplyTouchMagic, TypedEntry("StopApplyTouchMagic", [this](Whole endFrameIndex) {
          core::LOG("StopApplyTouchMagic " + std::to_string(endFrameIndex));
          touch_.StopApplyTouchMagic(endFrameIndex);
          // The bundle is preloaded again for the next stroke, once there has been one.
          const std::string path = touch_.GetLastTouchMagicPath();
          // Stopping before any bundle was set is not an error for the host: it is logged as a
          // warning and still answered with true.
          if (path.empty()) {
            core::WARNING("StopApplyTouchMagic: no touch magic was set, so none is preloaded again");
            return true;
          }
          // The result is not passed on, so the operation answers true for the stop even if the
          // preload loads nothing.
          SetTouchMagic(path);
          core::LOG("StopApplyTouchMagic preload");
          return true;
        }));
  Offer(Op::RemoveLastTouchMagic, TypedEntry("RemoveLastTouchMagic", [this](Whole magicNum) {
          core::LOG("RemoveLastTouchMagic");
          touch_.RemoveLastTouchMagic(magicNum, cutterScene);
          Collect();
          return true;
        }));
  Offer(Op::ClearTouchMagic, TypedEntry("ClearTouchMagic", [this]() {
          core::LOG("ClearTouchMagic");
          touch_.ClearTouchMagic(cutterScene);
          Collect();
          return true;
        }));
  Offer(Op::SetParticleScale, TypedEntry("SetParticleScale", [this](double scale) {
          touch_.SetParticleScale(scale);
          return true;
        }));
  Offer(Op::SetParticleColor, TypedEntry("SetParticleColor", [this](Whole colour) {
          touch_.SetParticleColor(colour);
          return true;
        }));
  Offer(Op::GetParticleScale, TypedEntry("GetParticleScale", [this]() {
          return value::Values{value::Num(touch_.GetParticleScale())};
        }));
  // The colour travels as a whole number both ways, Int here and Whole in SetParticleColor, while
  // the scale is a floating-point number.
  Offer(Op::GetParticleColor, TypedEntry("GetParticleColor", [this]() {
          return value::Values{value::Int(touch_.GetParticleColor())};
        }));
  // The flag changes which clock FrameStep uses: off Windows, curdef now grows by the core timer
  // instead of following lastpts.
  Offer(Op::StartPreviewTouchMagic, TypedEntry("StartPreviewTouchMagic", [this](Whole index) {
          previewMode = true;
          touch_.StartPreviewTouchMagic(index);
          return true;
        }));
  // With the flag off, the next frame step sets curdef back to lastpts. If the preview ran it from
  // 2000 to 2600 and the host's pts is still 2000, touch time jumps back to 2000.
  Offer(Op::StopPreviewTouchMagic, TypedEntry("StopPreviewTouchMagic", [this]() {
          previewMode = false;
          touch_.StopPreviewTouchMagic();
          return true;
        }));
  Offer(Op::StoreTouchMagicState, TypedEntry("StoreTouchMagicState", [this]() {
          touch_.StoreTouchMagicState();
          return true;
        }));
  // The flag is taken as a truth value, and the scene is passed along with it, as it is for
  // loading and removing.
  Offer(Op::RestoreTouchMagicState, TypedEntry("RestoreTouchMagicState", [this](value::Truthy restore) {
          touch_.RestoreTouchMagicState(restore.on, cutterScene);
          return true;
        }));
}

}  // namespace glimmora::pages::cutter
