// The sharpen entries of `main`: a post effect of the script "laplacesharp" on the camera of the
// "Sharpen" layer, its strength in the parameter "sharpStrength".
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/queue/render_queue.h"

namespace glimmora::camera {
namespace {

// Keeps at most one sharpening effect, held in the shared parts, and that pointer doubles as the
// initialised state. InitSharpen fills it only after complete success, ReleaseSharpen empties it,
// and the strength and show entries answer false while it is empty.
constexpr std::string_view kLayer = "Sharpen";
constexpr const char* kScript = "comm:script/tamrixengine/posteffect/laplacesharp";
constexpr const char* kStrength = "sharpStrength";

value::Values InitSharpen(CameraEntry& entry, EntryParts& parts) {
  // A repeated call keeps the existing effect and its current strength instead of stacking a
  // second one.
  if (parts.sharpen) return Answer(true);
  std::shared_ptr<render::CameraNode> camera = ActivateLayer(entry, kLayer);
  std::shared_ptr<render::PostEffect> effect = camera ? camera->CreatePostEffect() : nullptr;
  // A null camera also gives a null effect, so inside this branch a non-null effect proves the
  // camera is there to delete it.
  if (!effect || !effect->CreateResource(kScript)) {
    // A script that does not load leaves no effect behind on the camera.
    if (effect) camera->DeletePostEffect(*effect);
    Queue(entry).Deactivate(kLayer);
    return Answer(false);
  }
  effect->RegisterParameter(kStrength);
  // The strength starts at 0, also after a release and a new initialisation, so the host has to
  // set its value again.
  effect->Set(kStrength, value::Value(maths::vector1(0.0f)));
  parts.sharpen = std::move(effect);
  return Answer(true);
}

value::Values ReleaseSharpen(CameraEntry& entry, EntryParts& parts) {
  if (!parts.sharpen) return Answer(true);
  // The effect is deleted while the pointer still holds it, since DeletePostEffect takes a
  // reference; resetting first would leave nothing to dereference.
  if (std::shared_ptr<render::CameraNode> camera = Queue(entry).GetCamera(kLayer))
    camera->DeletePostEffect(*parts.sharpen);
  Queue(entry).Deactivate(kLayer);
  parts.sharpen.reset();
  return Answer(true);
}

}  // namespace

void BindSharpenEntries(CameraEntry& entry, const PartsPtr& parts) {
  entry.Bind("InitSharpen", [&entry, parts](const value::Values&) { return InitSharpen(entry, *parts); });
  entry.Bind("ReleaseSharpen",
             [&entry, parts](const value::Values&) { return ReleaseSharpen(entry, *parts); });
  entry.Bind("SetParameterOfSharpen", [parts](const value::Values& args) {
    if (!parts->sharpen) return Answer(false);
    // The number is narrowed to float and passed on without clamping.
    parts->sharpen->Set(kStrength, value::Value(maths::vector1(static_cast<float>(NumberArg(args, 0)))));
    return Answer(true);
  });
  entry.Bind("SetShowSharpen", [parts](const value::Values& args) {
    if (!parts->sharpen) return Answer(false);
    value::Arg(args, 0).truthy() ? parts->sharpen->Enable() : parts->sharpen->Disable();
    return Answer(true);
  });
}

}  // namespace glimmora::camera
