/*
 * Changes the number of panes each time a face that was seen is lost. Detection drives this
 * through the new-frame callback, while `facedetect_` remembers whether a face was seen and
 * `count_` which step the cycle is at. The pane number reaches the picture as a uniform of the
 * post effect.
 */
#include "filter/builtin/split_screen_main.h"

#include "detection_sources/base_video_detect.h"
#include "filter/api/script_objects.h"

namespace glimmora::filter {
namespace {

constexpr double kPanesAfterLosses[] = {1.0, 2.0, 3.0};

}  // namespace

void SplitScreenMain::Initialize(const value::Value& camera, const value::Value&) {
  effect_.Create(services_.objects.CameraOf(camera), services_.files, "docs:filter/halfcolor/filter/resource",
                 "halfcolor", "halfcolor.material",
                 {"UNIFORM_CENTER", "UNIFORM_SPILT", "UNIFORM_SATURATION", "UNIFORM_LUMINANCE"});
  effect_.Set("UNIFORM_CENTER", value::Value(maths::vector2(0.5f, 0.5f)));
  SendPanes(1.0);
  effect_.SetNumber("UNIFORM_SATURATION", 0.75);
  effect_.SetNumber("UNIFORM_LUMINANCE", 0.85);
  // The callback reaches the script only while the script lives, however long a source holds it.
  std::weak_ptr<bool> alive = alive_;
  callback_ = value::MakeFunction("spiltscreenmain newframe", [this, alive](const value::Values&) {
    if (alive.lock()) OnNewFrame();
    return value::Values{};
  });
  services_.detection.AddNewframeCallback(callback_);
}

void SplitScreenMain::OnNewFrame() {
  if (!services_.detection.GetFaces().empty()) {
    facedetect_ = true;
    return;
  }
  if (!facedetect_) return;
  // Cleared so that the faceless frames that follow do not step again.
  facedetect_ = false;
  // The first loss moves 0 to 1 and gives 2 panes, the second gives 3, the third wraps to 0 and
  // gives 1.
  count_ = (count_ + 1) % 3;
  SendPanes(kPanesAfterLosses[count_]);
}

void SplitScreenMain::SendPanes(double panes) {
  effect_.SetNumber("UNIFORM_SPILT", panes);
}

void SplitScreenMain::OnRecordStart() {
  SendPanes(1.0);
  count_ = 0;
  facedetect_ = false;
}

void SplitScreenMain::Exit() {
  effect_.Delete();
}

}  // namespace glimmora::filter
