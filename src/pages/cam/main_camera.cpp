#include "pages/cam/main_camera.h"

#include <string>

#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "pages/cam/camera_system.h"
#include "pages/shell/debug_bracket.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene_manager.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/view_quad.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::pages::cam {
namespace {

using shell::DebugBracket;

constexpr const char* kTag = "main_camera";
constexpr float kNear = 0.01f;
constexpr float kFar = 20.0f;
// Where the background quad stands in front of the main camera.
constexpr float kQuadDepth = 1.0f;

core::OrvelDebug& Debug() {
  return core::OrvelDebug::Load(
      {core::Flags().On(core::Platform::Windows), core::Flags().On(core::Platform::MacOS)});
}

void Trace(const std::string& text) {
  core::ERROR(text);
}

value::Values Flag(bool b) {
  return {value::Value::boolean(b)};
}

}  // namespace

main_camera::main_camera(runtime::Runtime& runtime)
    : PageEntry(kMainCamera), runtime_(runtime), wrapper_(runtime.Get<CameraSystem>()) {
  native_ = wrapper_.Native();  // the engine's camera system the wrapper took, or none
  render::SetDefaultSceneName(kCameraScene);
  if (core::Flags().On(core::Platform::Android) || Debug().ProfilerSwitch()) core::LOG("turn off jit");
  Bind("Initialize", [this](const value::Values&) { return Flag(Initialize()); });
  Bind("Exit", [this](const value::Values&) { return Flag(Exit()); });
  Bind("AttachRenderTarget", [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    if (!fbo || !texture) {
      core::ERROR("main_camera:AttachRenderTarget needs a frame buffer id and a texture id");
      return false;
    }
    return AttachRenderTarget(*fbo, *texture);
  });
  for (const char* step : {shell::kSyncUpdate, shell::kUpdate})
    Bind(step, [this](const value::Values&) {
      Update();
      return value::Values{};
    });
  Bind("CamOpen", [this](const value::Values&) { return Flag(CamOpen()); });
  Bind("CamClose", [this](const value::Values&) { return Flag(CamClose()); });
  Bind("CamStartPreview", [this](const value::Values&) { return Flag(CamStartPreview()); });
  Bind("CamSetListener", [this](const value::Value& listener) { return CamSetListener(listener); });
  Bind("GetCameraStatus", [this](const value::Values&) {
    return value::Values{value::Value::integer(wrapper_.GetCameraStatus())};
  });
  Bind("ExecuteParameter",
       [this](const value::Value& parameter) { return wrapper_.ExecuteParameter(parameter); });
  Bind("CamGetDevice", [this](const value::Values&) { return value::Values{wrapper_.CamGetDevice()}; });
  Bind("QueryParameter",
       [this](const value::Value& parameter) { return wrapper_.QueryParameter(parameter); });
  Bind("CamGetAPI",
       [this](const value::Values&) { return value::Values{value::Value::integer(wrapper_.CamGetAPI())}; });
  if (core::Flags().editor) {
    SetAgent(value::Value(Object()));
    return;
  }
  callbacks_.emplace(runtime);
  Bind("RegisterCallback",
       [this](value::FunctionPtr function) { return callbacks_->RegisterCallback(Agent(), function); });
  Bind("CallbackFunction", [this](const value::Values& args) { return callbacks_->CallbackFunction(args); });
  script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  scripts.SetGlobal("g_callbackhandle", value::Value(Object()));
  scripts.SetGlobal("gMain", value::Value(Object()));
}

main_camera::~main_camera() {
  if (node) node->Destroy();
  if (mainCamera) mainCamera->Destroy();
}

bool main_camera::Initialize() {
  DebugBracket hooks;
  core::LOG(std::string("[") + kTag + "::initialize]");
  cameraScene = render::GetOrCreateScene(runtime_, kCameraScene);
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  mainCamera = std::make_shared<render::CameraNode>(framework.GetResolution());
  if (const tamrixcore::NodePtr cameraNode = mainCamera->GetCameraNode()) cameraNode->SetName("MainCamera");
  mainCamera->CreateRealCameraProjection(kNear, kFar);
  mainCamera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  mainCamera->Recalculate();
  mainCamera->Activate();
  mainCamera->SetSequenceCulling(false);
  mainCamera->SetSequence(kSequence);
  if (rendertarget) mainCamera->AttachRenderTarget(rendertarget);
  framework.AddSynchronizeUpdateCallback(Agent(), shell::kSyncUpdate);
  core::LOG(std::string("[") + kTag + "::initialize] done");
  return true;
}

bool main_camera::Exit() {
  runtime_.Get<tamrixcore::Engine>().GetFramework().RemoveSynchronizeUpdateCallback(Agent(),
                                                                                    shell::kSyncUpdate);
  if (node) node->Destroy();
  if (mainCamera) mainCamera->Destroy();
  node = nullptr;
  mainCamera = nullptr;
  mCamTexEntity = nullptr;
  // By name: the scene "camera" as it stands now.
  if (const tamrixcore::ScenePtr scene = render::GetOrCreateScene(runtime_, kCameraScene))
    runtime_.Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  cameraScene = nullptr;
  return true;
}

bool main_camera::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  core::LOG(std::string("[") + kTag + "::AttachRenderTarget]platform android, fbo: " + std::to_string(fbo));
  TakeHostTarget(runtime_.Get<tamrixcore::Engine>().GetFramework(), fbo, texture);
  if (mainCamera) mainCamera->AttachRenderTarget(rendertarget);
  return true;
}

void main_camera::Update() {
  DebugBracket hooks;
  if (!texturestream) texturestream = std::make_shared<const tamrixcore::PixelStream>();
  if (native_ && native_->GetCameraStatus() == kPreviewing) {
    const bool pulled = native_->UpdateTextureStream(texturestream);
    core::LOG(std::string("UpdateTextureStream res = ") + (pulled ? "true" : "false"));
    if (!pulled)
      core::LOG("can not get texturestream");
    else if (!node)
      MakeBackground();
    else
      mCamTexEntity->ChangeTextureStream(texturestream);
  }
  Debug().ProfilerUpdate();
}

void main_camera::MakeBackground() {
  node = std::make_shared<render::QuadNode>();
  node->CreateResource(tamrixcore::kImageBlitMaterial);
  node->SetSequence(kSequence);
  // The blit places the quad's corners through the camera: at its depth the quad is scaled to the
  // main camera's view, which it then fills.
  render::PlaceInFrontToFillView(*node, runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution(),
                                 kQuadDepth);
  mCamTexEntity = std::make_shared<tamrixcore::TextureEntity>();
  mCamTexEntity->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_BORDER, tamrixcore::TW_CLAMP_TO_BORDER,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, texturestream->size,
      tamrixcore::ToRGBA8(*texturestream)));
  mCamTexEntity->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  mCamTexEntity->CreateResource();
  node->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(mCamTexEntity));
}

bool main_camera::CamOpen() {
  Trace("[main:CamOpen]");
  if (!native_) return false;
  Trace("camera status = " + std::to_string(native_->GetCameraStatus()));
  native_->Open("0");
  Trace("main:CamOpen");
  return true;
}

bool main_camera::CamClose() {
  if (!native_) return false;
  native_->Close();
  return true;
}

bool main_camera::CamStartPreview() {
  Trace("[main:CamStartPreview]");
  if (!native_) return false;
  Trace("camera status = " + std::to_string(native_->GetCameraStatus()));
  native_->StartPreview();
  Trace("main:StartPreview");
  return true;
}

bool main_camera::CamSetListener(const value::Value& listener) {
  Trace("CamSetListener:" + value::ToText(listener));
  return native_ && native_->SetCameraListener(listener);
}

}  // namespace glimmora::pages::cam
