/*
 * Runs scripted post effects on a pool of off-screen cameras, each drawing into its own colour
 * target. Initialize fills the pool with inactive cameras set up like the main camera;
 * Createfilter takes the next one, adds a quad and a chain of effects, and activates it. The lists
 * of cameras, targets, textures and sequences share one index, while cameraIndex counts from 1 and
 * names the next unused camera. Effects put on the main camera itself are tracked in
 * mainposteffect so that they can be removed later.
 */
#include "render/filter/filter_queue.h"

#include "core/logging.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/view_quad.h"
#include "render/targets/color_target.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::render {
namespace {

// The number just below the first filter camera: with the fallback of -2000, camera 1 gets -1999
// and camera 2 gets -1998.
int FirstFilterSequence() {
  return static_cast<int>(defiend()->rawget("wemba_camera_min_sequence").asInteger().value_or(-2000));
}

std::string BlitMaterial() {
  return value::ToText(defiend()->rawget("blit_material_path"));
}

}  // namespace

void FilterQueue::Initialize(const std::shared_ptr<CameraNode>& mainCamera, int count,
                             const maths::vector2& size) {
  // This also has to precede the assignment of maincamera, because Clear deletes the tracked
  // effects from the camera they were made on.
  Clear();  // cameras of an earlier template would keep drawing at the same sequences
  maincamera = mainCamera;
  tex = nullptr;
  resolution = size;
  if (!maincamera || !maincamera->camera) {
    core::ERROR("filterqueue:Initialize: can't get maincamera");
    return;
  }
  // Negating the whole test also rejects a NaN size, for which both comparisons are false.
  if (!(size.x >= 1.0f && size.y >= 1.0f)) {
    core::ERROR("filterqueue:Initialize: the resolution " + std::to_string(size.x) + " x " +
                std::to_string(size.y) + " is empty");
    return;
  }
  for (int i = 1; i <= count; ++i) MakeCamera(i);
  // MakeCamera may add nothing, so the pool is counted rather than assumed: a count of 4 with one
  // failed target gives 3.
  rectnum = static_cast<int>(cameras.size());
}

void FilterQueue::MakeCamera(int index) {
  tamrixcore::RenderTargetPtr target = MakeColorTextureTarget(resolution);
  // Leaving before any list has grown keeps the four lists aligned; the sequence number of this
  // index is then left unused.
  if (!target) return;
  const maths::vector3 position = maincamera->GetPosition();
  auto camera = std::make_shared<CameraNode>(resolution);
  camera->SetName("Filter Camera " + std::to_string(index));
  camera->Deactivate();
  camera->CreateRealCameraProjection(maincamera->GetNear(), maincamera->GetFar());
  // The pose is copied once, here; later movement of the main camera is not carried over by this
  // class.
  camera->LookAt(position, position + maincamera->GetForward(), maincamera->GetUp());
  const int sequence = FirstFilterSequence() + index;
  camera->SetSequence(sequence);
  camera->SetClearColor(maths::Color{1.0f, 1.0f, 1.0f, 1.0f});
  camera->AttachRenderTarget(target);
  cameras.push_back(camera);
  rendertargets.push_back(target);
  textures.push_back(target->GetAttachment(tamrixcore::TA_COLOR_0));
  sequences.push_back(sequence);
}

std::optional<FilterQueue::Filter> FilterQueue::Createfilter(const std::vector<std::string>& scriptPaths,
                                                             const ParameterNameLists& parameterNames) {
  // With two cameras, the calls at cameraIndex 1 and 2 succeed and the third returns empty. After
  // Clear the test is 1 > 0, so requests are refused until Initialize has run again.
  if (cameraIndex > rectnum) {
    core::ERROR("there are no spare cameras ");
    return std::nullopt;
  }
  const auto slot = static_cast<std::size_t>(cameraIndex - 1);
  CameraNode& camera = *cameras[slot];
  std::shared_ptr<QuadNode> quad = MakeQuad(camera, sequences[slot]);
  // The quad starts with the texture last given to SetCustomTexture. The output of the preceding
  // filter is not connected automatically; a caller can pass on the texture found in the returned
  // Filter.
  SetInput(*quad, tex);
  quadnodes.push_back(quad);
  Filter filter{MakeChain(camera, scriptPaths, parameterNames), textures[slot], cameraIndex};
  filters.push_back(filter.effects);
  // The camera is switched on only after its quad and effects are in place.
  camera.Activate();
  ++cameraIndex;
  return filter;
}

std::shared_ptr<QuadNode> FilterQueue::MakeQuad(const CameraNode& camera, int sequence) {
  auto quad = std::make_shared<QuadNode>();
  quad->SetName("Filter Quad " + std::to_string(cameraIndex));
  quad->CreateResource(BlitMaterial(), /*flip=*/true);
  quad->SetSequence(sequence);
  PlaceToFillView(*quad, camera);
  return quad;
}

PostEffectChain FilterQueue::MakeChain(CameraNode& camera, const std::vector<std::string>& scriptPaths,
                                       const ParameterNameLists& parameterNames) {
  PostEffectChain chain;
  for (std::size_t i = 0; i < scriptPaths.size(); ++i) {
    std::shared_ptr<PostEffect> effect = camera.CreatePostEffect();
    // A failed script is logged but its effect stays in the chain, so positions in the result
    // still match scriptPaths.
    if (!effect->CreateResource(scriptPaths[i]))
      core::ERROR("filterqueue: the post effect " + scriptPaths[i] + " could not be made");
    // parameterNames may be shorter than scriptPaths; the remaining effects get no parameters
    // registered.
    if (i < parameterNames.size())
      for (const std::string& name : parameterNames[i]) effect->RegisterParameter(name);
    // Effects start disabled and are left for the caller to enable; their queue numbers follow the
    // script order from 1.
    effect->Disable();
    effect->SetQueue(static_cast<std::int64_t>(i) + 1);
    chain.push_back(effect);
  }
  return chain;
}

void FilterQueue::SetInput(QuadNode& quad, const tamrixcore::TexturePtr& texture) const {
  // A null texture is skipped, so the quad keeps whatever input it had.
  if (texture) quad.SetParameter(UniformSlot("TEXTURE_DIFFUSE"), value::Value(texture));
}

void FilterQueue::SetCustomTexture(const tamrixcore::TexturePtr& texture, int index) {
  tex = texture;
  // The index counts from 1, like cameraIndex. An index of 0 or one beyond the existing quads only
  // stores the texture for filters made later.
  if (index >= 1 && index <= static_cast<int>(quadnodes.size()))
    SetInput(*quadnodes[static_cast<std::size_t>(index - 1)], texture);
}

PostEffectChain FilterQueue::CreatePostEffectFromMainCamera(const std::vector<std::string>& scriptPaths,
                                                            const ParameterNameLists& parameterNames) {
  if (!maincamera || !maincamera->camera) {
    core::ERROR("can't get maincamera");
    return {};
  }
  // Takes no camera from the pool, so cameraIndex does not move; repeated calls add further
  // effects, each chain numbered from 1 again.
  PostEffectChain chain = MakeChain(*maincamera, scriptPaths, parameterNames);
  mainposteffect.insert(mainposteffect.end(), chain.begin(), chain.end());
  return chain;
}

void FilterQueue::ClearMaincameraAttach() {
  for (const std::shared_ptr<PostEffect>& effect : mainposteffect) {
    core::LOG("Delete maincamera posteffect");
    effect->Disable();
    if (maincamera) maincamera->DeletePostEffect(*effect);
  }
  mainposteffect.clear();
}

void FilterQueue::Clear() {
  // Cameras and quads are destroyed explicitly, since dropping the shared pointers would not end
  // an object that someone else still holds.
  for (const auto& camera : cameras) camera->Destroy();
  for (const auto& quad : quadnodes) quad->Destroy();
  cameras.clear();
  rendertargets.clear();
  textures.clear();
  sequences.clear();
  filters.clear();
  quadnodes.clear();
  rectnum = 0;
  cameraIndex = 1;
  ClearMaincameraAttach();
}

FilterQueue& filterqueue(runtime::Runtime& runtime) {
  return runtime.Get<FilterQueue>();
}

}  // namespace glimmora::render
