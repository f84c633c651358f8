#pragma once
// What the beauty, makeup, filter, background, output, template and runtime-control entries of
// `main` share: the entry's own objects that these entries create (the active face-lift driver,
// the sharpen and denoise effects, the host's output targets...), kept for the entry's life, and
// the few steps several entries take (layers, garbage collection, arguments).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/corelib/services/service_proxy.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/value.h"

namespace glimmora::render {
class CameraNode;
class PostEffect;
class RenderQueue;
}  // namespace glimmora::render

namespace glimmora::camera {

class CameraEntry;
class FaceLiftDriver;

struct EntryParts {
  FaceLiftDriver* faceLift = nullptr;      // the driver the face lift was opened with
  FaceLiftDriver* lastFaceLift = nullptr;  // the driver taken last since start-up (resizes)
  double eyecoef = 0, facecoef = 0, chincoef = 0, nosecoef = 0, mouthcoef = 0;
  std::shared_ptr<render::PostEffect> sharpen;  // on the "Sharpen" layer's camera
  bool stylishFilterLoaded = false;
  std::string PrePath;
  tamrixcore::RenderTargetPtr rendertarget, rendertarget_extra;
  tamrixcore::TexturePtr outputtexture, outputtexture_extra;
  std::shared_ptr<render::PostEffect> post;  // the denoising effect on the "Output" layer's camera
  corelib::ServiceProxyPtr preloadservice;
};

using PartsPtr = std::shared_ptr<EntryParts>;

void BindFaceLiftEntries(CameraEntry& entry, const PartsPtr& parts);
void BindSharpenEntries(CameraEntry& entry, const PartsPtr& parts);
void BindSkinSmoothEntries(CameraEntry& entry);
void BindFaceBeautyEntries(CameraEntry& entry);
void BindFaceReshapeEntries(CameraEntry& entry);
void BindMakeupEntries(CameraEntry& entry, const PartsPtr& parts);
void BindStylishEntries(CameraEntry& entry, const PartsPtr& parts);
void BindBackgroundEntries(CameraEntry& entry, const PartsPtr& parts);
void BindOutputEntries(CameraEntry& entry, const PartsPtr& parts);
void BindTemplateEntries(CameraEntry& entry);
void BindRuntimeControlEntries(CameraEntry& entry, const PartsPtr& parts);

// The steps the entries share.
render::RenderQueue& Queue(CameraEntry& entry);
// Switches the layer on and answers its camera (null when the queue refused).
std::shared_ptr<render::CameraNode> ActivateLayer(CameraEntry& entry, std::string_view layer);
// The layer camera's sequence (0 without a camera).
int LayerSequence(CameraEntry& entry, std::string_view layer);
// The effect scene of `main` ("glimmoraScene").
tamrixcore::ScenePtr EffectScene(CameraEntry& entry);
// A full collection of the script state (ScriptGarbage of the runtime).
void CollectGarbage(CameraEntry& entry);
// One answer.
inline value::Values Answer(bool value) {
  return {value::Bool(value)};
}
// Whether an entry's answer is true.
bool AnsweredTrue(const std::optional<value::Values>& answer);
double NumberArg(const value::Values& args, std::size_t index);
std::int64_t IntegerArg(const value::Values& args, std::size_t index);

}  // namespace glimmora::camera
