/*
 * Collects the engine's camera, render and post-effect calls into a list of scene views and draws
 * the whole list when the frame ends. BeginCamera appends a view, DrawRender and RunPostEffect add
 * to the last one, and EndFrame puts the shadow depth passes in front, renders and empties the
 * list. The current camera pointer ties these calls together: a draw or effect for another camera,
 * or after a BeginCamera that failed, is dropped.
 */
#include "platform/gpu_engine/gpu_render_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/corelib/log.h"
#include "platform/gpu_engine/builtin_post_effects.h"
#include "platform/gpu_engine/camera_viewport.h"
#include "platform/gpu_engine/chosen_blend.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"

namespace glimmora::gpu_engine {
namespace {

// Only submesh 0 is asked; without one the renderable carries no range. Values too large for int
// are clamped before narrowing: a count of 3,000,000,000 becomes 2,147,483,647 rather than a
// negative number.
std::optional<gpu::DrawRange> DrawRangeOf(const tamrixcore::RenderComponent& render) {
  const tamrixcore::SubMeshPtr part = render.GetSubMesh(0);
  if (!part) return std::nullopt;
  const tamrixcore::SubMesh::DrawRange range = part->GetDrawRange();
  return gpu::DrawRange{static_cast<int>(std::min<std::int64_t>(range.start, INT32_MAX)),
                        static_cast<int>(std::min<std::int64_t>(range.count, INT32_MAX))};
}

}  // namespace

// The post-effect host is handed resources_, which must therefore stay declared before
// postEffects_ in the class: members are constructed in declaration order.
GpuRenderDevice::GpuRenderDevice(gpu::IDevice& device, tamrixcore::Engine& engine,
                                 const gpu::DeviceServices& services, const PostEffectCatalogue* catalogue)
    : device_(device),
      engine_(engine),
      resources_(device, engine.GetMaterialSystem()),
      postEffects_(
          std::make_shared<GpuPostEffectScriptHost>(device, resources_, engine, services, catalogue)),
      frame_(device),
      shadows_(device) {
  // Engine paths carry the file service's prefixes (comm:, ress:, docs:, ...).
  device_.SetPathResolver(gpu::FileServicePathResolver(*services.files));
  device_.BindServices(services);
  RegisterBuiltinPostEffects(*postEffects_);
}

GpuRenderDevice::~GpuRenderDevice() {
  // The service must not keep a host whose device and resources go now.
  auto& service = engine_.GetPostEffectService();
  // Cleared only while it is still this device's host. When a second device is installed over this
  // one, its host is already in the service by the time this destructor can run, and must stay.
  if (service.GetScriptHost() == postEffects_.get()) service.SetScriptHost(nullptr);
  // A device that stays (a host's, shared by runtimes) takes no services of a runtime that may go.
  device_.BindServices({});
  device_.SetPathResolver(gpu::CurrentRuntimePathResolver());
}

std::shared_ptr<GpuRenderDevice> GpuRenderDevice::Install(tamrixcore::Engine& engine, gpu::IDevice& device,
                                                          const gpu::DeviceServices& services,
                                                          const PostEffectCatalogue* catalogue) {
  auto gpu = std::make_shared<GpuRenderDevice>(device, engine, services, catalogue);
  // The host goes in before SetDevice, which may drop the last reference to an earlier device and
  // run its destructor.
  engine.GetPostEffectService().SetScriptHost(gpu->postEffects_);
  engine.GetFramework().SetDevice(gpu);
  return gpu;
}

void GpuRenderDevice::Uninstall(tamrixcore::Engine& engine) {
  // Removes a host of this kind whichever device it belongs to; a host of another type, or none,
  // fails the cast and is left alone.
  if (dynamic_cast<GpuPostEffectScriptHost*>(engine.GetPostEffectService().GetScriptHost()))
    engine.GetPostEffectService().SetScriptHost(nullptr);
  engine.GetFramework().SetDevice(nullptr);
}

std::shared_ptr<GpuRenderDevice> GpuRenderDevice::Install(gpu::IDevice& device) {
  runtime::Runtime& runtime = runtime::Current();
  const PostEffectCatalogue* catalogue =
      runtime.Provides<PostEffectCatalogue>() ? &runtime.Get<PostEffectCatalogue>() : nullptr;
  return Install(runtime.Get<tamrixcore::Engine>(), device, gpu::CurrentRuntimeServices(), catalogue);
}

void GpuRenderDevice::Uninstall() {
  Uninstall(runtime::Current().Get<tamrixcore::Engine>());
}

bool GpuRenderDevice::BuildMaterial(const tamrixcore::MaterialEntity& material) {
  return static_cast<bool>(resources_.Build(material));
}

void GpuRenderDevice::BeginFrame() {
  // Comes first so that target and output sizes asked for in BeginCamera already follow the
  // framework's current resolution.
  FollowFrameworkResolution(device_, engine_.GetFramework());
  cameras_.clear();
  shadows_.BeginFrame();
  current_ = nullptr;
  inFrame_ = true;
}

void GpuRenderDevice::BeginCamera(const tamrixcore::CameraComponent& camera,
                                  const tamrixcore::RenderTargetEntity* target) {
  // A camera begun outside a frame opens one itself; EndFrame is still needed to draw it.
  if (!inFrame_) BeginFrame();
  lights_.reset();
  gpu::CameraView view;
  view.id = reinterpret_cast<std::uintptr_t>(&camera);
  if (auto node = camera.GetHostNode()) view.name = node->GetName();
  view.sequence = camera.GetSequence();
  // The engine's frame drawer has culled already: every render handed over is drawn.
  view.sequence_culling = false;
  view.layer_mask = ~std::uint64_t{0};
  view.clear_flags = ClearFlagsOf(camera.GetClearFlag());
  const maths::Color colour = camera.GetClearColor();
  view.clear_color = maths::vector4(colour.r, colour.g, colour.b, colour.a);
  view.colour_attachments = camera.GetColorAttachmentCount();
  if (target) {
    gpu::RenderTargetHandle handle = resources_.Target(*target);
    if (!handle) {
      corelib::LogError("camera " + view.name + ": its render target cannot be drawn into");
      // Makes the camera's following draws return early. If the same camera was begun just before,
      // a stale pointer would let them land in its earlier view.
      current_ = nullptr;
      return;
    }
    view.targets.push_back(handle);
  }
  auto viewport =
      CameraViewport(camera, engine_.GetFramework(), target,
                     device_.GetTargetSize(target ? view.targets.back() : device_.GetOutputTarget()));
  if (!viewport) {
    // The set is not cleared between frames, so a camera that stays in this state is logged once,
    // not every frame.
    if (reported_.insert(view.id).second)
      corelib::LogError("camera " + view.name + ": its viewport leaves nothing of its target");
    current_ = nullptr;
    return;
  }
  view.viewport = *viewport;
  if (const std::optional<maths::vector4>& box = camera.GetClearBox()) {
    auto pixels = [](float value) { return static_cast<int>(std::lround(value)); };
    // Rounds to whole pixels and keeps the last two values from going negative: (10.4, 20.5, -3,
    // 64) becomes (10, 21, 0, 64).
    view.clear_box = gpu::Viewport{pixels(box->x), pixels(box->y), std::max(pixels(box->z), 0),
                                   std::max(pixels(box->w), 0)};
  }
  view.view_projection = camera.GetViewProj();
  gpu::SceneView scene;
  scene.cameras.push_back(std::move(view));
  cameras_.push_back(std::move(scene));
  // Set last, once the view is in the list, so that a match in DrawRender means cameras_.back() is
  // this camera's view.
  current_ = &camera;
}

void GpuRenderDevice::DrawRender(const tamrixcore::CameraComponent& camera,
                                 const tamrixcore::RenderComponent& render, const maths::Matrix44& world) {
  if (current_ != &camera || cameras_.empty()) return;
  gpu::MeshHandle mesh = resources_.Mesh(render);
  if (!mesh) return;
  // One renderable for each material, all sharing the mesh; a null material or one that does not
  // build is skipped without losing the others.
  for (const tamrixcore::MaterialPtr& material : render.MaterialEntities()) {
    if (!material) continue;
    gpu::Renderable renderable;
    renderable.material = resources_.Material(*material);
    if (!renderable.material) continue;
    renderable.mesh = mesh;
    // The values in force now: later changes reach only later frames.
    renderable.parameters = resources_.Parameters(*material, &render);
    if (!lights_) lights_ = SceneLights::Of(camera);  // once per camera, when it draws anything
    lights_->AddTo(renderable.parameters);
    renderable.world = world;
    renderable.range = DrawRangeOf(render);
    renderable.screen = render.IsScreenSpace();
    // Called once mesh, world, range and screen are filled in, since the renderable is passed
    // along as it stands here.
    shadows_.Add(camera, render, renderable, renderable.parameters);
    renderable.order = render.GetRenderOrder();
    // Chosen last, from the parameters as they stand after the lights and shadows had their turn.
    renderable.blend = ChosenBlend(renderable.parameters);
    cameras_.back().renderables.push_back(std::move(renderable));
  }
}

// Nothing to close: the view stays open to its camera until the next BeginCamera or EndFrame.
void GpuRenderDevice::EndCamera(const tamrixcore::CameraComponent&) {}

void GpuRenderDevice::RunPostEffect(const tamrixcore::CameraComponent& camera,
                                    tamrixcore::PostEffectEntity& effect) {
  if (current_ != &camera || cameras_.empty()) return;
  auto gpu = postEffects_->Prepare(effect);
  if (!gpu) return;  // created before the device was installed, or failed
  // Index 0 is valid because BeginCamera puts exactly one camera into each scene view. Effects
  // keep the order of the calls.
  cameras_.back().cameras[0].post_effects.push_back(std::move(gpu));
}

bool GpuRenderDevice::MaterialHasUniform(const tamrixcore::MaterialEntity& material, std::string_view name) {
  gpu::MaterialHandle handle = resources_.Material(material);
  return handle && device_.HasUniform(handle, name);
}

std::uint32_t GpuRenderDevice::NativeTextureId(const tamrixcore::TextureEntity& texture) {
  const gpu::TextureHandle handle = resources_.Texture(texture);
  return handle ? device_.GetGlTextureId(handle) : 0;
}

// Any attachment other than TA_COLOR_1 reads the first colour attachment. The stream takes its
// size from the image read back, not from the entity.
tamrixcore::PixelStreamPtr GpuRenderDevice::ReadAttachment(const tamrixcore::RenderTargetEntity& target,
                                                           tamrixcore::TargetAttachment attachment) {
  const gpu::RenderTargetHandle handle = resources_.Target(target);
  gpu::Image image;
  if (!handle || !device_.ReadPixelsInto(handle, image,
                                         attachment == tamrixcore::TA_COLOR_1 ? gpu::Attachment::Color1
                                                                              : gpu::Attachment::Color0))
    return nullptr;
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(image.width, image.height);
  stream->format = tamrixcore::PF_R8G8B8A8;
  stream->pixels = std::move(image.pixels);
  return stream;
}

void GpuRenderDevice::EndFrame() {
  std::vector<gpu::SceneView> depth = shadows_.DepthPasses();
  // The depth passes go ahead of every camera, so the shadows are drawn before the renders that
  // use them.
  if (!depth.empty())
    cameras_.insert(cameras_.begin(), std::make_move_iterator(depth.begin()),
                    std::make_move_iterator(depth.end()));
  drawn_ = frame_.RenderFrame(cameras_);
  cameras_.clear();
  current_ = nullptr;
  inFrame_ = false;
  // Must follow RenderFrame: the views hold handles of GPU copies, and an object released since
  // its draw call would otherwise lose its copy before being drawn.
  resources_.Sweep();
}

}  // namespace glimmora::gpu_engine
