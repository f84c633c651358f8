/*
 * Runs the basic render test page: Initialize prepares the shared material slots, the scene, the
 * main camera and the render queue, loads the test package and puts a textured quad before the
 * camera. Bound host calls reach the same methods, so a host can load another sticker or add a
 * quad later. A host target may arrive before or after Initialize; rendertarget and outputtexture
 * carry it across, and both paths end in the queue's output. FrameWork then steps the sticker and
 * the test scene.
 */
#include "pages/tests/main_test_metal.h"

#include <string>

#include "core/logging.h"
#include "engine/scene/layer_names.h"
#include "engine/scene/scene_extension.h"
#include "maths/view_camera.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "pages/tests/test_camera.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "render/materials/pbrlighting.h"
#include "render/materials/scenetimerender.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::pages::tests {
namespace {

using Op = feature::MainTestMetalEntry;

// Distance from the camera to the quad. It has to stay between kNear and kFar for the quad to be
// seen. Position and scale both use it, so the quad covers the same share of the view at another
// depth: a depth of 2 would double its scale.
constexpr float kQuadDepth = 1.0f;

// A GL name of the host's, or 0 for one out of range.
RenderTestSettings SettingsOf(runtime::Runtime& runtime) {
  // Find answers null when the host provides no settings, and the struct's default package is
  // used. The result is a copy, so settings_ does not follow later changes to the service.
  const RenderTestSettings* given = runtime.Find<RenderTestSettings>();
  return given ? *given : RenderTestSettings{};
}

// The page's own name: its default scene is set before the page's shell sets anything else.
std::string LoadedWithTestScene() {
  render::SetDefaultSceneName(kTestScene);
  return kMainTestMetalShort;
}

}  // namespace

// LoadedWithTestScene is evaluated as an argument to the base constructor, which is how the
// default scene name gets set before any base code runs.
MainTestMetal::MainTestMetal(runtime::Runtime& runtime)
    : TestScenePage(runtime, LoadedWithTestScene()), settings_(SettingsOf(runtime)) {
  Bind(Op::Initialize, [this] { return Initialize(); });
  BindSceneOperations<Op>();
  Bind(Op::OnResizeView, [] {});
  Bind(Op::AttachRenderTarget, [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    // Tests whether the ids were given, not their values: an id of 0 passes, while a call with one
    // id missing is refused.
    if (!fbo || !texture) {
      core::ERROR(Name() + ": AttachRenderTarget needs a frame buffer id and a texture id");
      return false;
    }
    return AttachRenderTarget(*fbo, *texture);
  });
  // A missing path becomes an empty one, so the method itself logs the error and answers false.
  Bind(Op::GlimmoraLoadResource, [this](const std::optional<std::string>& path) {
    return GlimmoraLoadResource(path.value_or(std::string()));
  });
  Bind(Op::GlimmoraUnloadResource, [this] { return GlimmoraUnloadResource(); });
  Bind(Op::Exit, [this] { Exit(); });
  // Without arguments the quad goes into layer "Default" with order 0; the one Initialize makes
  // has order 3.
  Bind("_CreateQuad", [this](const std::optional<std::string>& layer, std::optional<std::int64_t> order) {
    CreateQuad(layer.value_or("Default"), static_cast<int>(order.value_or(0)));
  });
}

MainTestMetal::~MainTestMetal() = default;

// The order matters: the loader is initialized before the package is loaded, and CreateCR runs
// before the queue and the render window use mainCamera. A package that fails to load does not
// stop the rest. The update callback is added last, when the scene, the queue and the quad are in
// place.
bool MainTestMetal::Initialize() {
  runtime::Runtime& rt = Runtime();
  rt.Get<corelib::ILogSystem>().ImmediateMode(true);
  clock.Initialize();
  render::emptyimage::Initialize(rt);
  render::pbrlighting::Initialize(rt);
  render::scenetimerender::Initialize(rt);
  rt.Get<scenefx::SceneLoader>().Initialize();
  testScene = render::GetOrCreateScene(Runtime(), kTestScene);
  CreateCR(kNear, kFar, kOrigin, kAhead, kUp);
  render::RenderQueue& queue = rt.Get<render::RenderQueue>();
  queue.Initialize(mainCamera);
  queue.Activate(render::RenderLayer::Output);
  GlimmoraLoadResource(settings_.package);
  tamrixcore::Engine& engine = rt.Get<tamrixcore::Engine>();
  mainCamera->SetRenderWindow(engine.GetGraphicSystem().GetMainWindow());
  // A host target attached before Initialize (a host that hands it first) becomes the output now: the
  // queue took none before it was made.
  if (rendertarget) queue.SetOutputRenderTarget(rendertarget, outputtexture);
  CreateQuad("Default", 3);
  engine.GetFramework().AddSynchronizeUpdateCallback(Agent(), shell::kSyncUpdate);
  return true;
}

// Each call adds another node; quad, quadTexture and mainTexSlot then refer to the newest one, and
// nothing here removes an earlier quad.
void MainTestMetal::CreateQuad(const std::string& layer, int order) {
  tamrixcore::Engine& engine = Runtime().Get<tamrixcore::Engine>();
  // Covers a call that comes before Initialize. Initialize later asks for the scene by the same
  // name.
  if (!testScene) testScene = render::GetOrCreateScene(Runtime(), kTestScene);
  if (!testScene) return;
  quad = testScene->CreateNode(tamrixcore::CT_NODE);
  // In front of the main camera (at the origin it would stand at the camera itself, before the near
  // plane), over the middle half of the view.
  if (auto transform = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
          quad->CreateComponent(tamrixcore::CT_TRANSFORM))) {
    // Half the view's extent at depth 1, taken from the current resolution. It is read once, so a
    // later change of resolution does not resize the quad.
    const maths::vector2 half = maths::HalfViewAtUnitDepth(engine.GetFramework().GetResolution());
    transform->SetLocalPosition({0, 0, -kQuadDepth});
    transform->SetLocalScale({half.x * kQuadDepth, half.y * kQuadDepth, 1});
  }
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(quad->CreateComponent(tamrixcore::CT_RENDER));
  // A mask of 0 means the name is unknown. That is logged, and the quad is still built.
  if (const tamrixcore::LayerMask mask = engine::LayerMask::NameToLayer(layer))
    quad->SetLayer(mask);
  else
    core::ERROR(Name() + ": _CreateQuad: " + layer + " is no node layer; the quad stays in its own");
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kUnlitMaterial));
  render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>(kPlaneMesh));
  render->CreateResource();
  render->SetRenderOrder(order);
  // The mipmap filter is the minification filter (magnification cannot use mipmaps).
  quadTexture = std::make_shared<tamrixcore::TextureEntity>();
  quadTexture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_WRITE, tamrixcore::PF_R8G8B8, 1, true, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR_MIPMAP_LINEAR, tamrixcore::TF_LINEAR, kQuadImage));
  quadTexture->SetKeepSource(true);
  quadTexture->CreateResource();
  mainTexSlot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
  render->SetParameter(mainTexSlot, value::Value(quadTexture));
}

// Unlike MainTest, this page keeps no loaded flag and calls UpdateSticker on every frame.
void MainTestMetal::FrameWork() {
  Runtime().Get<scenefx::SceneLoader>().UpdateSticker(lastStep);
  core::WARNING(kRunningLine);
  if (testScene) engine::Update(testScene, kSceneStep);
}

// TakeHostTarget comes first because the queue is then given rendertarget and outputtexture.
bool MainTestMetal::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  core::LOG(std::string("[") + kTestTag +
            "::AttachRenderTarget]platform android, fbo: " + std::to_string(fbo));
  TakeHostTarget(Runtime().Get<tamrixcore::Engine>().GetFramework(), fbo, texture);
  Runtime().Get<render::RenderQueue>().SetOutputRenderTarget(rendertarget, outputtexture);
  return true;
}

// An empty path is refused before the file system is asked. In both refusals LoadSticker is not
// reached.
bool MainTestMetal::GlimmoraLoadResource(const std::string& path) {
  runtime::Runtime& rt = Runtime();
  if (path.empty() || !rt.Get<corelib::IFileSystem>().isFileExist(path)) {
    core::ERROR("GlimmoraLoadResource " + path + " not exist");
    return false;
  }
  return LoadSticker(path);
}

bool MainTestMetal::GlimmoraUnloadResource() {
  Runtime().Get<scenefx::SceneLoader>().ReleaseSticker();
  return true;
}

// quad is cleared along with the scene its node was created in, so the page keeps no handle to it.
void MainTestMetal::Exit() {
  DropTestScene();
  quad = nullptr;
  Runtime().Get<scenefx::SceneLoader>().ReleaseSticker();
  core::WARNING(kExitLine);
}

}  // namespace glimmora::pages::tests
