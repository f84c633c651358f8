/*
 * Hands the current detection actions to the classifier components in all scenes. FeedClassifiers
 * reads the action list once and walks every node; for each enabled component, Feed filters the
 * actions by the component's switches, and PixelAction converts those that pass. The components
 * share nothing but the source list, so two of them may receive different selections of the same
 * frame.
 */
#include "camera/classify_feed.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "camera/camera_entry.h"
#include "detection_sources/videodecet.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/classify_component.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

using vision::ClassifyAction;
using vision::ClassifyComponent;

bool IsHandGesture(std::int64_t code) {
  const auto hands = ClassifyComponent::GetHandTypes();
  return std::any_of(hands.begin(), hands.end(), [code](const auto& type) { return type.code == code; });
}

bool IsExpression(std::int64_t code) {
  const auto faces = ClassifyComponent::GetFaceTypes();
  return std::any_of(faces.begin(), faces.end(), [code](const auto& type) { return type.code == code; });
}

// The action in the classifier's pixel form: box left, top, width, height and the finger point (the
// action's centre), in its own frame size.
ClassifyAction PixelAction(const detection::actioninfo& action) {
  ClassifyAction pixels;
  pixels.ActionID = action.GetActionID();
  pixels.HandFingerUp = action.GetHandFingerUp().truthy();
  // The rect holds two corners, while the classifier wants a corner and a size: pixel corners
  // (100, 50) and (300, 250) become 100, 50, 200, 200. Without a rect or a centre, the matching
  // slots keep the defaults of ClassifyAction.
  if (const auto& rect = action.GetRect()) {
    const maths::vector2 leftTop = detection::ToPixels({rect->x, rect->y}, action.size);
    const maths::vector2 rightBottom = detection::ToPixels({rect->z, rect->w}, action.size);
    pixels.Rect[0] = leftTop.x;
    pixels.Rect[1] = leftTop.y;
    pixels.Rect[2] = rightBottom.x - leftTop.x;
    pixels.Rect[3] = rightBottom.y - leftTop.y;
  }
  if (const auto& centre = action.GetCenter()) {
    const maths::vector2 finger = detection::ToPixels(*centre, action.size);
    pixels.Rect[4] = finger.x;
    pixels.Rect[5] = finger.y;
  }
  return pixels;
}

// What one component is fed: the persons' actions of the kinds it detects, and their frame size.
void Feed(ClassifyComponent& component, const detection_sources::PersonActions& persons) {
  std::vector<ClassifyComponent::Person> fed;
  std::optional<maths::vector2> size;
  for (const detection_sources::ActionList& actions : persons) {
    ClassifyComponent::Person person;
    for (const auto& action : actions) {
      if (!action) continue;
      const std::int64_t code = action->GetActionID();
      // A switch admits only codes from its own list; with both on, either list will do, and a
      // code in neither is dropped.
      const bool kept =
          (component.HandClassify && IsHandGesture(code)) || (component.FaceExpression && IsExpression(code));
      if (!kept) continue;
      person.push_back(PixelAction(*action));
      // One size serves the whole component: that of the first kept action with a valid frame
      // size. Each action's pixels are still computed from its own size.
      if (!size && detection::IsValidFrameSize(action->size)) size = action->size;
    }
    // A person without kept actions is pushed as an empty list, so positions still match person
    // numbers. If only person 2 of three has a kept action, the result has two lists, the first
    // one empty.
    fed.push_back(std::move(person));
  }
  while (!fed.empty() && fed.back().empty()) fed.pop_back();
  if (size) component.SetDetectSize(*size);
  // Called even with an empty list, so the component also hears of frames without actions; the
  // detect size is then left as it was.
  component.SetResult(std::move(fed));
}

}  // namespace

void FeedClassifiers(CameraEntry& entry) {
  runtime::Runtime& runtime = entry.Runtime();
  const detection_sources::PersonActions& persons =
      runtime.Get<detection_sources::videodecet>().Source().GetActions();
  // Disabled components are skipped entirely and keep the results they last received.
  for (const tamrixcore::ScenePtr& scene : runtime.Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes())
    for (const tamrixcore::NodePtr& node : scene->AllNodes())
      if (auto component = node->GetComponentAs<ClassifyComponent>(vision::CT_CV_CLASSIFY);
          component && component->Enable)
        Feed(*component, persons);
}

}  // namespace glimmora::camera
