#include "pages/cutter/main_cutter.h"

#include <utility>

#include "blueprint_events/transaction_center.h"
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/entry_arguments.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "scenefx/editor_touch_magic_manager.h"

namespace glimmora::pages::cutter {
namespace {

constexpr const char* kVideoMaterial = "comm:documents/material/imageblit.material";

std::uint32_t HostId(std::int64_t id) {
  return id > 0 && id <= std::int64_t{0xffffffff} ? static_cast<std::uint32_t>(id) : 0u;
}

value::Values Yes() {
  return {value::Bool(true)};
}

}  // namespace

main_cutter::main_cutter(runtime::Runtime& runtime, bool ptsIsFrameTime, Clock clock)
    : Page(runtime, kMainCutter, Setup()),
      runtime_(runtime),
      mix_(runtime.Get<scenefx::EditorMixEffectManager>()),
      touch_(runtime.Get<scenefx::EditorTouchMagicManager>()),
      subtitles_(runtime.Get<scenefx::EditorSDFSubtitleManager>()),
      stretch_(runtime.Get<AudioStretch>()),
      record_(runtime.Get<AudioRecord>()),
      proxy_(runtime.Get<SmartEnhanceProxy>()),
      ptsIsFrameTime_(ptsIsFrameTime),
      clock_(std::move(clock)) {
  RunLoadEffects();
  BindEntries();
}

shell::PageSetup main_cutter::Setup() {
  shell::PageSetup setup;
  setup.load.jitLine = false;  // said after the default scene is set (RunLoadEffects)
  setup.globals.needPause = shell::SetIn::OutsideEditor;  // in editor mode only _Agent
  return setup;
}

// Before any other module of the page: every node wrapper of the page, its video input and its
// managers makes its node in the page's scene. Then the line of the script runtime's compiler.
void main_cutter::RunLoadEffects() {
  runtime::RuntimeScope scope(runtime_);
  render::SetDefaultSceneName(kVideoPageScene);
  const core::HostFlags& flags = core::Flags();
  const core::OrvelDebug& debug =
      core::OrvelDebug::Load({flags.On(core::Platform::Windows), flags.On(core::Platform::MacOS)});
  if (flags.On(core::Platform::Android) || debug.ProfilerSwitch()) core::LOG("turn off jit");
}

main_cutter::~main_cutter() {
  Exit();
}

void main_cutter::Exit() {
  if (!cutterScene) return;
  runtime_.Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(cutterScene);
  cutterScene = nullptr;
  mainCamera = nullptr;
  subtitles_.Exit();
  runtime_.Get<blueprint_events::TransactionCenter>().SetOnRequest(nullptr);
}

bool main_cutter::Initialize() {
  if (cutterScene) return true;
  cutterScene = runtime_.Get<tamrixcore::Engine>().GetSceneManager().CreateScene(kVideoPageScene);
  video_ = std::make_shared<tamrixcore::TextureEntity>();
  video_->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(1.0f, 1.0f), std::vector<std::uint8_t>{0, 0, 0, 255}));
  video_->CreateResource();
  for (std::string_view name :
       {engine::DeviceResource::DEVICE_CAPTURE, engine::DeviceResource::LAST_QUEUE_TEXTURE})
    engine::DeviceResource::PushDeviceResource(name, value::Value(video_));
  MakeMainCamera();
  mix_.Initialize(kMixEffectSequenceBase);
  touch_.Initialize(kTouchMagicSequenceBase);
  subtitles_.Initialize(cutterScene, kSubtitleSequenceBase);
  stretch_.Initialize(cutterScene);
  record_.Initialize(cutterScene);
  proxy_.Forget();  // an effect of an earlier start went with its scene
  runtime_.Get<blueprint_events::TransactionCenter>().SetOnRequest(
      [&runtime = runtime_](std::int64_t type, std::int64_t id, double timeoutMs, const std::string& json) {
        host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
        if (ai && ai->Offers(host::AIOperation::OnRequest)) ai->OnRequest({type, id, timeoutMs, json});
      });
  return true;
}

// The main camera looks down -z over the view's [-1, 1] square and draws the video quad, which
// samples the published video frame, first of all the page's cameras.
void main_cutter::MakeMainCamera() {
  mainCamera = cutterScene->CreateNode(tamrixcore::CT_NODE);
  mainCamera->SetName("VideoMainCamera");
  auto camera = std::dynamic_pointer_cast<tamrixcore::CameraComponent>(
      mainCamera->CreateComponent(tamrixcore::CT_CAMERA));
  camera->CreateOrthographiProjection(0.1f, 10.0f);
  camera->LookAt({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  camera->SetSequence(kVideoMainCameraSequence);
  camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
  camera->Recalculate();
  camera->Activate();
  tamrixcore::NodePtr quad = cutterScene->CreateNode(tamrixcore::CT_NODE);
  quad->SetName("VideoFrameQuad");
  quad->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(quad->CreateComponent(tamrixcore::CT_RENDER));
  const int diffuse = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kVideoMaterial));
  // The frame's first row at the top of the view.
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
  render->PushMetadata(diffuse, std::make_shared<tamrixcore::TextureReferenceMetadata>(
                                    std::string(engine::DeviceResource::DEVICE_CAPTURE)));
  if (!render->CreateResource()) corelib::LogError("main_cutter: the video quad cannot be made");
}

bool main_cutter::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  if (!cutterScene) Initialize();
  const maths::vector2 size = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  rendertarget = std::make_shared<tamrixcore::RenderTargetEntity>();
  rendertarget->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, HostId(fbo), tamrixcore::ST_SWAP_D));
  rendertarget->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, HostId(texture)));
  rendertarget->CreateResource();
  outputtexture = rendertarget->GetAttachment(tamrixcore::TA_COLOR_0);
  mainCamera->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)
      ->AttachRenderTarget(rendertarget);
  mix_.SetMainrt(rendertarget);
  touch_.SetMainrt(rendertarget);
  subtitles_.SetMainrt(rendertarget);
  return true;
}

bool main_cutter::SetVideoFrame(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!cutterScene) Initialize();
  if (!video_->ChangeTextureBuffer(maths::vector2(static_cast<float>(width), static_cast<float>(height)),
                                   std::move(rgba)))
    return false;
  return true;
}

void main_cutter::OnTouch(const tamrixcore::TouchInfo& touchinfo) {
  if (cutterScene) touch_.SetTouchInfo(touchinfo);
}

void main_cutter::Update() {
  if (!cutterScene) return;
  const double now = clock_ ? clock_() : 0.0;
  const double frameTime = lastClock_ ? now - *lastClock_ : 0.0;
  lastClock_ = now;
  runtime_.Get<blueprint_events::TransactionCenter>().Update(frameTime);
  proxy_.OnUpdated(frameTime);
  if (ptsIsFrameTime_) {
    ++frameIndex;
    mix_.updateFrameInfo(frameIndex, frameTime, true);
    touch_.updateFrameInfo(frameIndex, frameTime, true);
    subtitles_.UpdateFrameInfo(frameIndex, frameTime);
    return;
  }
  if (previewMode) previewPts_ += frameTime * 1000.0;
  mix_.updateFrameInfo(frameIndex, previewMode ? previewStartPts_ : lastpts);
  touch_.updateFrameInfo(frameIndex, previewMode ? previewPts_ : lastpts);
  subtitles_.UpdateFrameInfo(frameIndex, previewMode ? previewStartPts_ : lastpts);
}

bool main_cutter::SetMixeffect(const std::string& path) {
  return mix_.LoadMixeffect(cutterScene, path, core::LoadJsonFile(path));
}

bool main_cutter::SetTouchMagic(const std::string& path) {
  if (touch_.HasTouchMagicLoaded(path)) {
    core::LOG("SetTouchMagic has preload!");
    return true;
  }
  return touch_.LoadTouchMagic(cutterScene, path, core::LoadJsonFile(path));
}

void main_cutter::BindEntries() {
  using Whole = std::int64_t;
  Offer("UpdateFrameIndexAndPts", TypedEntry("UpdateFrameIndexAndPts", [this](Whole index, double pts) {
          frameIndex = index;
          lastpts = pts;
          return Yes();
        }));
  Offer("SetMixeffect",
        TypedEntry("SetMixeffect", [this](const std::string& path) { return SetMixeffect(path); }));
  Offer("SetCurMixeffectRange", TypedEntry("SetCurMixeffectRange", [this](Whole start, Whole end) {
          mix_.SetCurMixeffectRange(start, end);
          return Yes();
        }));
  Offer("RemoveLastMixeffect", TypedEntry("RemoveLastMixeffect", [this](Whole frameIndex) {
          mix_.RemoveLastMixeffect(frameIndex, cutterScene);
          return Yes();
        }));
  Offer("ClearMixeffect", [this](const value::Values&) {
    mix_.ClearMixeffect(cutterScene);
    return Yes();
  });
  Offer("SetTouchMagic",
        TypedEntry("SetTouchMagic", [this](const std::string& path) { return SetTouchMagic(path); }));
  Offer("StartApplyTouchMagic",
        TypedEntry("StartApplyTouchMagic", [this](Whole startFrameIndex, Whole frameNum) {
          core::LOG("StartApplyTouchMagic startFrameIndex=" + std::to_string(startFrameIndex) +
                    " frameNum=" + std::to_string(frameNum));
          touch_.StartApplyTouchMagic();
          return Yes();
        }));
  Offer("StopApplyTouchMagic", TypedEntry("StopApplyTouchMagic", [this](Whole frameIndex) {
          touch_.StopApplyTouchMagic(frameIndex);
          // The material is preloaded again for the next stroke, once there has been one.
          if (touch_.GetLastTouchMagicPath().empty())
            core::WARNING("StopApplyTouchMagic: no touch magic was set, so none is preloaded again");
          else
            SetTouchMagic(touch_.GetLastTouchMagicPath());
          return Yes();
        }));
  Offer("RemoveLastTouchMagic", TypedEntry("RemoveLastTouchMagic", [this](Whole frameIndex) {
          touch_.RemoveLastTouchMagic(frameIndex, cutterScene);
          return Yes();
        }));
  Offer("ClearTouchMagic", [this](const value::Values&) {
    touch_.ClearTouchMagic(cutterScene);
    return Yes();
  });
  Offer("SetParticleScale", TypedEntry("SetParticleScale", [this](double scale) {
          touch_.SetParticleScale(scale);
          return Yes();
        }));
  Offer("SetParticleColor", TypedEntry("SetParticleColor", [this](Whole colour) {
          touch_.SetParticleColor(colour);
          return Yes();
        }));
  Offer("GetParticleScale",
        [this](const value::Values&) { return value::Values{value::Num(touch_.GetParticleScale())}; });
  Offer("GetParticleColor",
        [this](const value::Values&) { return value::Values{value::Int(touch_.GetParticleColor())}; });
  Offer("StartPreviewTouchMagic", TypedEntry("StartPreviewTouchMagic", [this](Whole frameIndex) {
          previewMode = true;
          previewPts_ = previewStartPts_ = lastpts;
          touch_.StartPreviewTouchMagic(frameIndex);
          return Yes();
        }));
  Offer("StopPreviewTouchMagic", [this](const value::Values&) {
    previewMode = false;
    touch_.StopPreviewTouchMagic();
    return Yes();
  });
  Offer("StoreTouchMagicState", [this](const value::Values&) {
    touch_.StoreTouchMagicState();
    return Yes();
  });
  Offer("RestoreTouchMagicState", TypedEntry("RestoreTouchMagicState", [this](value::Truthy restore) {
          touch_.RestoreTouchMagicState(restore.on, cutterScene);
          return Yes();
        }));
  BindSubtitleEntries();
  BindServiceEntries();
}

void main_cutter::Offer(const std::string& name, Operation operation) {
  // Any operation starts the page when the host has not; an argument of the wrong kind is refused
  // with its message and no answer.
  Bind(name, Operation([this, operation = std::move(operation)](const value::Values& args) -> value::Values {
         if (!cutterScene) Initialize();
         try {
           return operation(args);
         } catch (const EntryArgumentError& error) {
           corelib::LogError(error.what);
           refused_ = true;
           return {};
         }
       }));
}

std::optional<value::Values> main_cutter::CallEntry(std::string_view name, const value::Values& args) {
  refused_ = false;
  std::optional<value::Values> answer = PageEntry::CallEntry(name, args);
  if (refused_) return std::nullopt;
  return answer;
}

}  // namespace glimmora::pages::cutter
