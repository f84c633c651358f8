/*
 * Runs the camera test page: host calls arrive by operation name through Bind and end in this
 * class's methods or go on to the camera system. Initialize builds the scene, the main camera, the
 * render queue and a background quad whose texture is found by name; from then on FrameWork steps
 * the sticker and the test scene. A call counter in subWindow_ drives the second window, which has
 * a scene and a camera of its own. The flag stickerLoaded ties loading, frame work and release
 * together.
 */
#include "pages/tests/main_test.h"

#include <string>

#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_extension.h"
#include "pages/cam/camera_system.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/tests/test_camera.h"
#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "value/text_form.h"

namespace glimmora::pages::tests {
namespace {

using Op = feature::MainTestEntry;

// The caller's text brings the closing bracket: "::initialize]" becomes "[test::initialize]".
std::string Tagged(const char* format) {
  return std::string("[") + kTestTag + format;
}

}  // namespace

// The bound lambdas capture this, so the page has to outlive its bindings. camera_ is a reference
// to the runtime's camera system, not a camera owned by the page.
MainTest::MainTest(runtime::Runtime& runtime)
    : TestScenePage(runtime, kMainTestShort, {.execOperation = false}),
      camera_(runtime.Get<cam::CameraSystem>()),
      views_(runtime.Get<host::BridgeModule>()) {
  render::SetDefaultSceneName(kTestScene);
  Bind(Op::Initialize, [this] { return Initialize(); });
  BindSceneOperations<Op>();
  // A call without a path answers false here and does not reach the method.
  Bind(Op::GlimmoraLoadResource,
       [this](const std::optional<std::string>& path) { return path && GlimmoraLoadResource(*path); });
  Bind(Op::GlimmoraUnloadResource, [this] { return GlimmoraUnloadResource(); });
  Bind(Op::Exit, [this] { return Exit(); });
  Bind(Op::linkEmptyTexture, [this] { linkEmptyTexture(); });
  Bind("_SetupSubViewAndScene", [this] { SetupSubViewAndScene(); });
  BindCameraOperations();
}

void MainTest::BindCameraOperations() {
  // The id may come as text or as another kind of value. Text is passed on unchanged; anything
  // else is first turned into its text form.
  Bind(Op::CamOpen, [this](const value::Value& id) {
    const std::string* text = id.asString();
    return camera_.CamOpen(text ? *text : value::ToText(id));
  });
  Bind(Op::CamClose, [this] { return camera_.CamClose(); });
  Bind(Op::CamStartPreview, [this] { return camera_.CamStartPreview(); });
  // Cast to a 64-bit integer so that the host gets the status as a plain number.
  Bind(Op::GetCameraStatus, [this] { return static_cast<std::int64_t>(camera_.GetCameraStatus()); });
  Bind(Op::ExecuteParameter,
       [this](const value::Value& parameter) { return camera_.ExecuteParameter(parameter); });
  Bind(Op::CamGetDevice, [this] { return camera_.CamGetDevice(); });
  Bind(Op::QueryParameter, [this](const value::Value& type) { return camera_.QueryParameter(type); });
  Bind(Op::CamGetAPI, [this] { return camera_.CamGetAPI(); });
  Bind(Op::CamSetListener, [this](const value::Value& listener) { return camera_.CamSetListener(listener); });
  Bind(Op::SetOutputSize, [this](float width, float height) { camera_.SetOutputSize(width, height); });
  Bind(Op::SetFaceSmoothParams,
       [this](float strength, float modelLevel) { camera_.SetFaceSmoothParams(strength, modelLevel); });
  Bind(Op::SetVornParams,
       [this](bool enableVnr, float vnrLightValue, bool enableVls, float vlsScale, bool vlsFullRange) {
         camera_.SetVornParams(enableVnr, vnrLightValue, enableVls, vlsScale, vlsFullRange);
       });
}

// node is still empty when Initialize did not run, hence the test.
MainTest::~MainTest() {
  if (node) node->Destroy();
}

// Each call makes a new empty texture and pushes it under the name that mCamTexEntity refers to;
// mRedirectEntity then holds the newest one.
void MainTest::linkEmptyTexture() {
  mRedirectEntity = std::make_shared<tamrixcore::TextureEntity>();
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE,
                                             value::Value(mRedirectEntity));
}

// CreateCR has to come before the queue and the quad: the queue is initialized with mainCamera,
// and the quad takes over its sequence.
bool MainTest::Initialize() {
  runtime::Runtime& rt = Runtime();
  core::LOG(Tagged("::initialize]"));
  clock.Initialize();
  testScene = render::GetOrCreateScene(Runtime(), kTestScene);
  CreateCR(kNear, kFar, kOrigin, kAhead, kUp);
  rt.Get<scenefx::SceneLoader>().Initialize();
  render::RenderQueue& queue = rt.Get<render::RenderQueue>();
  queue.Initialize(mainCamera);
  queue.Activate(render::RenderLayer::Input);
  queue.Activate(render::RenderLayer::Output);
  rt.Get<tamrixcore::Engine>().GetFramework().AddSynchronizeUpdateCallback(Agent(), shell::kSyncUpdate);
  mCamTexEntity = std::make_shared<tamrixcore::TextureEntity>();
  // The metadata carries a name instead of an image, so what the quad shows depends on the texture
  // filed under DEVICE_CAPTURE.
  mCamTexEntity->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
      std::string(engine::DeviceResource::DEVICE_CAPTURE)));
  mCamTexEntity->CreateResource();
  linkEmptyTexture();
  node = std::make_shared<render::QuadNode>();
  node->CreateResource(tamrixcore::kImageBlitMaterial);
  node->SetSequence(mainCamera->GetSequence());
  node->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(mCamTexEntity));
  queue.Queue(render::RenderLayer::Input, node);
  core::LOG(Tagged("::initialize] done"));
  return true;
}

// The sticker follows the kept clock step while the test scene moves by a constant. After a frame
// of 0.05 s the sticker advances by 0.05 s and the scene by 0.1 s.
void MainTest::FrameWork() {
  if (stickerLoaded) Runtime().Get<scenefx::SceneLoader>().UpdateSticker(lastStep);
  if (testScene) engine::Update(testScene, kSceneStep);
}

// A missing file returns before stickerLoaded is touched, so a sticker that is already playing
// keeps being updated. Once LoadSticker runs, its answer replaces the flag, and a failed load ends
// the updates in FrameWork.
bool MainTest::GlimmoraLoadResource(const std::string& path) {
  runtime::Runtime& rt = Runtime();
  if (!rt.Get<corelib::IFileSystem>().isFileExist(path)) return false;
  stickerLoaded = LoadSticker(path);
  return stickerLoaded;
}

// Does not look at stickerLoaded, so it answers true even with nothing loaded. Clearing the flag
// keeps FrameWork from updating, and Exit from releasing, a sticker that is gone.
bool MainTest::GlimmoraUnloadResource() {
  core::ERROR("main_test GlimmoraUnLoadSticker");
  Runtime().Get<scenefx::SceneLoader>().ReleaseSticker();
  stickerLoaded = false;
  return true;
}

// The render window is unregistered from the graphic system before the host is asked to close it.
// The answer of CamClose is dropped, so a camera that fails to close does not change the result.
// Clearing stickerLoaded keeps a second Exit from releasing the sticker again.
bool MainTest::Exit() {
  tamrixcore::Engine& engine = Runtime().Get<tamrixcore::Engine>();
  DropTestScene();
  if (subWindow_.window) engine.GetGraphicSystem().RemoveRenderWindow(subWindow_.window);
  views_.CloseSubWindow(kTestWindow);
  camera_.CamClose();
  if (stickerLoaded) {
    Runtime().Get<scenefx::SceneLoader>().ReleaseSticker();
    stickerLoaded = false;
  }
  core::WARNING(kExitLine);
  return true;
}

// Progress is counted in calls, not in time: calls 1 to 399 do nothing more, call 400 opens the
// window, and from call 401 on the scene advances. The counter passes 400 once, so the opening is
// not tried again; if it left no scene, later calls return at the second test.
void MainTest::SetupSubViewAndScene() {
  ++subWindow_.calls;
  if (subWindow_.calls == kSubWindowCall) {
    OpenSubWindow();
    return;
  }
  if (subWindow_.calls < kSubWindowCall || !subWindow_.scene) return;
  engine::Update(subWindow_.scene, kSubSceneStep);
  // Each turn is multiplied onto the current rotation, so the turns add up: at about 0.035 rad a
  // call the box comes round after some 180 calls.
  if (subWindow_.box)
    subWindow_.box->SetLocalRotation(maths::RotateAxis({0, 1, 0}, kBoxTurn) *
                                     subWindow_.box->GetLocalRotation());
}

void MainTest::OpenSubWindow() {
  tamrixcore::Engine& engine = Runtime().Get<tamrixcore::Engine>();
  core::WARNING(std::string("CreateSubWindow -- ") + kTestWindow);
  subWindow_.window = views_.OpenSubWindow(kTestWindow);
  const tamrixcore::ScenePtr scene = render::GetOrCreateScene(Runtime(), kSubViewScene);
  // subWindow_.scene stays empty here, which turns the later steps into no-ops. The window is
  // already kept in subWindow_.window, where Exit finds it.
  if (!scene) return;

  auto camera = std::dynamic_pointer_cast<tamrixcore::CameraComponent>(
      scene->GetRootNode()->CreateComponent(tamrixcore::CT_CAMERA));
  if (camera) {
    camera->SetSequenceCulling(true);
    camera->CreateRealCameraProjection(kNear, kFar);
    camera->LookAt({0, 0, 1}, {0, 0, 0}, kUp);
    camera->Recalculate();
    camera->SetClearColor({1, 1, 0, 1});
    // Without a window (a host that opened none) the camera would draw into the main window: it
    // stays off.
    if (subWindow_.window) camera->Activate();
    camera->AttachRenderTarget(subWindow_.window);
  }
  if (subWindow_.window) engine.GetGraphicSystem().RegisterRenderWindow(subWindow_.window);
  subWindow_.camera = camera;

  const tamrixcore::NodePtr box = scene->CreateNode(tamrixcore::CT_NODE);
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(box->CreateComponent(tamrixcore::CT_RENDER));
  auto transform = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
      box->CreateComponent(tamrixcore::CT_TRANSFORM));
  if (render) {
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kBoxMaterial));
    render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>(kBoxMesh));
    render->CreateResource();
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
        tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, kBoxTexture));
    // Set ahead of CreateResource so that it applies to this load.
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->CreateResource();
    render->SetParameter("_MainTex", value::Value(texture));
  }
  if (transform) {
    // The axis lies halfway between x and y, about 0.707 in each and so close to unit length;
    // kBoxTilt comes to 0.785 rad.
    transform->SetLocalRotation(maths::RotateAxis({1.414f / 2, 1.414f / 2, 0}, kBoxTilt));
    transform->SetLocalScale({2.5f, 2.5f, 2.5f});
  }
  // Empty when the transform could not be made; later steps then advance the scene without turning
  // a box.
  subWindow_.box = transform;

  const tamrixcore::NodePtr light = scene->CreateNode(tamrixcore::CT_NODE);
  light->CreateComponent(tamrixcore::CT_TRANSFORM);
  if (auto component = std::dynamic_pointer_cast<tamrixcore::LightComponent>(
          light->CreateComponent(tamrixcore::CT_LIGHT))) {
    component->SetLightType(tamrixcore::LT_DIRECTIONAL);
    component->SetLocalDirection({0, 0, -1});
    component->SetColor({1, 1, 1});
  }
  // Stored last: if a step above throws, the scene stays empty and SetupSubViewAndScene does not
  // advance a half-built one.
  subWindow_.scene = scene;
}

}  // namespace glimmora::pages::tests
