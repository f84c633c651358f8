/*
 * Runs a scene in which a quad draws the current video frame and the effect layers draw over it
 * into the same host target. The constructor fetches the services and fills the table of named
 * handlers; the scene itself is made by Initialize, which AttachRenderTarget, SetVideoFrame and
 * CallEntry call when there is no page yet. Handlers store frame state or forward to a layer, and
 * Update hands the stored index and times to the layers. Exit removes the scene and the request
 * hook but keeps the table, so a later call can build the page again.
 */
#include "camera/video/video_page_entry.h"

#include <utility>

#include "blueprint_events/transaction_center.h"
#include "camera/video/entry_arguments.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "feature/exec_command.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "scenefx/editor_touch_magic_manager.h"

namespace glimmora::camera {
namespace {

constexpr const char* kVideoMaterial = "comm:documents/material/imageblit.material";

// A GL name from 1 to 4294967295 is kept. Anything outside, such as -1 or 4294967296, becomes 0
// instead of being cut to its low 32 bits, which could name another object.
std::uint32_t HostId(std::int64_t id) {
  return id > 0 && id <= std::int64_t{0xffffffff} ? static_cast<std::uint32_t>(id) : 0u;
}

value::Values Yes() {
  return {value::Bool(true)};
}

}  // namespace

// The layers and services are held by reference and the destructor still uses the runtime, so the
// runtime must outlive this object. No scene is made here.
VideoPageEntry::VideoPageEntry(runtime::Runtime& runtime, bool ptsIsFrameTime, Clock clock)
    : runtime_(runtime),
      mix_(runtime.Get<scenefx::EditorMixEffectManager>()),
      touch_(runtime.Get<scenefx::EditorTouchMagicManager>()),
      subtitles_(runtime.Get<scenefx::EditorSDFSubtitleManager>()),
      stretch_(runtime.Get<pages::cutter::AudioStretch>()),
      record_(runtime.Get<pages::cutter::AudioRecord>()),
      proxy_(runtime.Get<pages::cutter::SmartEnhanceProxy>()),
      ptsIsFrameTime_(ptsIsFrameTime),
      clock_(std::move(clock)) {
  BindEntries();
}

VideoPageEntry::~VideoPageEntry() {
  Exit();
}

void VideoPageEntry::Exit() {
  // A page that is gone means there is nothing to undo, so the destructor does no work after an
  // explicit Exit, nor when no page was ever made.
  if (!page_) return;
  runtime_.Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(page_);
  page_ = nullptr;
  // The camera node belongs to the deleted scene, so the handle is dropped with it.
  mainCamera_ = nullptr;
  subtitles_.Exit();
  // With the hook cleared, requests no longer go to the host bridge until Initialize sets it
  // again.
  runtime_.Get<blueprint_events::TransactionCenter>().SetOnRequest(nullptr);
}

bool VideoPageEntry::Initialize() {
  // Repeated calls keep the existing page and its layers and still answer true.
  if (page_) return true;
  page_ = runtime_.Get<tamrixcore::Engine>().GetSceneManager().CreateScene(kVideoPageScene);
  // One opaque black pixel stands in until the host hands over the first frame, so the quad has a
  // texture to sample from the start.
  video_ = std::make_shared<tamrixcore::TextureEntity>();
  video_->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(1.0f, 1.0f), std::vector<std::uint8_t>{0, 0, 0, 255}));
  video_->CreateResource();
  // Both names refer to the same entity. SetVideoFrame changes that entity's buffer in place, so
  // the names need no new publishing for each frame.
  for (std::string_view name :
       {engine::DeviceResource::DEVICE_CAPTURE, engine::DeviceResource::LAST_QUEUE_TEXTURE})
    engine::DeviceResource::PushDeviceResource(name, value::Value(video_));
  MakeMainCamera();
  mix_.Initialize(kMixEffectSequenceBase);
  touch_.Initialize(kTouchMagicSequenceBase);
  subtitles_.Initialize(page_, kSubtitleSequenceBase);
  stretch_.Initialize(page_);
  record_.Initialize(page_);
  proxy_.Forget();  // an effect of an earlier start went with its scene
  // The hook captures the runtime and not this object, and looks the bridge up anew for each
  // request. A request goes out only if the host has an AI that offers OnRequest.
  runtime_.Get<blueprint_events::TransactionCenter>().SetOnRequest(
      [&runtime = runtime_](std::int64_t type, std::int64_t id, double timeoutMs, const std::string& json) {
        host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
        if (ai && ai->Offers(host::AIOperation::OnRequest)) ai->OnRequest({type, id, timeoutMs, json});
      });
  return true;
}

// The main camera looks down -z over the view's [-1, 1] square and draws the video quad, which
// samples the published video frame, first of all the page's cameras.
void VideoPageEntry::MakeMainCamera() {
  mainCamera_ = page_->CreateNode(tamrixcore::CT_NODE);
  mainCamera_->SetName("VideoMainCamera");
  auto camera = std::dynamic_pointer_cast<tamrixcore::CameraComponent>(
      mainCamera_->CreateComponent(tamrixcore::CT_CAMERA));
  // With the eye at z = 1, looking down -z, depths 0.1 to 10 reach from z = 0.9 to z = -9, so the
  // plane z = 0 is in view.
  camera->CreateOrthographiProjection(0.1f, 10.0f);
  camera->LookAt({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  camera->SetSequence(kVideoMainCameraSequence);
  camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
  camera->Recalculate();
  camera->Activate();
  tamrixcore::NodePtr quad = page_->CreateNode(tamrixcore::CT_NODE);
  quad->SetName("VideoFrameQuad");
  quad->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(quad->CreateComponent(tamrixcore::CT_RENDER));
  const int diffuse = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kVideoMaterial));
  // The frame's first row at the top of the view.
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
  // The texture is referred to by its published name, not by the entity, so the quad draws
  // whatever frame that name holds.
  render->PushMetadata(diffuse, std::make_shared<tamrixcore::TextureReferenceMetadata>(
                                    std::string(engine::DeviceResource::DEVICE_CAPTURE)));
  if (!render->CreateResource()) corelib::LogError("VideoPageEntry: the video quad cannot be made");
}

// The page must exist first, since the target is attached to its main camera. Each call makes a
// new target entity that replaces the earlier one on the camera and in the layers.
bool VideoPageEntry::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  if (!page_) Initialize();
  // The size comes from the framework's resolution; the host passes only the two names.
  const maths::vector2 size = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
  target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, HostId(fbo), tamrixcore::ST_SWAP_D));
  // The colour texture is described on the same entity as the frame buffer, and both descriptions
  // are pushed before CreateResource uses them.
  target_->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, HostId(texture)));
  target_->CreateResource();
  mainCamera_->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)
      ->AttachRenderTarget(target_);
  // The layers get the very target the camera draws to, so their output lands over the video.
  mix_.SetMainrt(target_);
  touch_.SetMainrt(target_);
  subtitles_.SetMainrt(target_);
  return true;
}

// The pixels are moved into the existing texture entity along with their size, so frames may
// change size from one call to the next. False means the texture did not accept the buffer.
bool VideoPageEntry::SetVideoFrame(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!page_) Initialize();
  if (!video_->ChangeTextureBuffer(maths::vector2(static_cast<float>(width), static_cast<float>(height)),
                                   std::move(rgba)))
    return false;
  return true;
}

void VideoPageEntry::OnTouch(const tamrixcore::TouchInfo& touchinfo) {
  // Touches that arrive before the page exists are dropped; unlike the frame and target calls, a
  // touch does not start the page.
  if (page_) touch_.SetTouchInfo(touchinfo);
}

void VideoPageEntry::Update() {
  if (!page_) return;
  // Without a clock the time stays at 0, and so does each frame time.
  const double now = clock_ ? clock_() : 0.0;
  // The first reading has nothing to be compared with and gives 0. Readings of 10.0 and then 10.04
  // seconds give frame times of 0 and about 0.04.
  const double frameTime = lastClock_ ? now - *lastClock_ : 0.0;
  lastClock_ = now;
  // Both services take the frame time in seconds and run in either time mode, before the layers.
  runtime_.Get<blueprint_events::TransactionCenter>().Update(frameTime);
  proxy_.OnUpdated(frameTime);
  // In this mode the layers get the measured step in seconds and an index raised by one here on
  // each update. The method returns before the presentation times and the preview are looked at.
  if (ptsIsFrameTime_) {
    ++frameIndex_;
    mix_.updateFrameInfo(frameIndex_, frameTime, true);
    touch_.updateFrameInfo(frameIndex_, frameTime, true);
    subtitles_.UpdateFrameInfo(frameIndex_, frameTime);
    return;
  }
  // The clock counts seconds and presentation times are milliseconds, hence the factor. A preview
  // started at 2000 ms, after one frame of 0.04 s, gives the touch layer 2040 while the mix and
  // subtitle layers still get 2000.
  if (previewing_) previewPts_ += frameTime * 1000.0;
  mix_.updateFrameInfo(frameIndex_, previewing_ ? previewStartPts_ : pts_);
  touch_.updateFrameInfo(frameIndex_, previewing_ ? previewPts_ : pts_);
  subtitles_.UpdateFrameInfo(frameIndex_, previewing_ ? previewStartPts_ : pts_);
}

// The layer gets the path along with the parsed file and decides the answer.
bool VideoPageEntry::SetMixeffect(const std::string& path) {
  return mix_.LoadMixeffect(page_, path, core::LoadJsonFile(path));
}

bool VideoPageEntry::SetTouchMagic(const std::string& path) {
  // A magic that is already loaded is answered with true at once, without reading its file or
  // loading it again.
  if (touch_.HasTouchMagicLoaded(path)) {
    core::LOG("SetTouchMagic has preload!");
    return true;
  }
  return touch_.LoadTouchMagic(page_, path, core::LoadJsonFile(path));
}

// Runs in the constructor, before any page exists. The handlers capture this and read page_ only
// when called, by which time CallEntry has made the page. Those wrapped in PageEntry take typed
// arguments; the plain lambdas ignore whatever they are given.
void VideoPageEntry::BindEntries() {
  using Whole = std::int64_t;
  entries_["UpdateFrameIndexAndPts"] =
      PageEntry("UpdateFrameIndexAndPts", [this](Whole frameIndex, double pts) {
        // The values are only stored here; the layers see them at the next Update.
        frameIndex_ = frameIndex;
        pts_ = pts;
        return Yes();
      });
  entries_["SetMixeffect"] =
      PageEntry("SetMixeffect", [this](const std::string& path) { return SetMixeffect(path); });
  entries_["SetCurMixeffectRange"] = PageEntry("SetCurMixeffectRange", [this](Whole start, Whole end) {
    mix_.SetCurMixeffectRange(start, end);
    return Yes();
  });
  entries_["RemoveLastMixeffect"] = PageEntry("RemoveLastMixeffect", [this](Whole frameIndex) {
    mix_.RemoveLastMixeffect(frameIndex, page_);
    return Yes();
  });
  entries_["ClearMixeffect"] = [this](const value::Values&) {
    mix_.ClearMixeffect(page_);
    return Yes();
  };
  entries_["SetTouchMagic"] =
      PageEntry("SetTouchMagic", [this](const std::string& path) { return SetTouchMagic(path); });
  entries_["StartApplyTouchMagic"] =
      PageEntry("StartApplyTouchMagic", [this](Whole startFrameIndex, Whole frameNum) {
        core::LOG("StartApplyTouchMagic startFrameIndex=" + std::to_string(startFrameIndex) +
                  " frameNum=" + std::to_string(frameNum));
        touch_.StartApplyTouchMagic();
        return Yes();
      });
  entries_["StopApplyTouchMagic"] = PageEntry("StopApplyTouchMagic", [this](Whole frameIndex) {
    // The stroke is ended first, and only then is the layer asked for its last path, which goes
    // through SetTouchMagic and so skips the load if that magic is still there.
    touch_.StopApplyTouchMagic(frameIndex);
    // The material is preloaded again for the next stroke, once there has been one.
    if (touch_.GetLastTouchMagicPath().empty())
      core::WARNING("StopApplyTouchMagic: no touch magic was set, so none is preloaded again");
    else
      SetTouchMagic(touch_.GetLastTouchMagicPath());
    return Yes();
  });
  entries_["RemoveLastTouchMagic"] = PageEntry("RemoveLastTouchMagic", [this](Whole frameIndex) {
    touch_.RemoveLastTouchMagic(frameIndex, page_);
    return Yes();
  });
  entries_["ClearTouchMagic"] = [this](const value::Values&) {
    touch_.ClearTouchMagic(page_);
    return Yes();
  };
  entries_["SetParticleScale"] = PageEntry("SetParticleScale", [this](double scale) {
    touch_.SetParticleScale(scale);
    return Yes();
  });
  entries_["SetParticleColor"] = PageEntry("SetParticleColor", [this](Whole colour) {
    touch_.SetParticleColor(colour);
    return Yes();
  });
  entries_["GetParticleScale"] = [this](const value::Values&) {
    return value::Values{value::Num(touch_.GetParticleScale())};
  };
  entries_["GetParticleColor"] = [this](const value::Values&) {
    return value::Values{value::Int(touch_.GetParticleColor())};
  };
  entries_["StartPreviewTouchMagic"] = PageEntry("StartPreviewTouchMagic", [this](Whole frameIndex) {
    previewing_ = true;
    // Both preview times start from the last presentation time, so the layers see no jump. From
    // here Update advances the first and leaves the second alone.
    previewPts_ = previewStartPts_ = pts_;
    touch_.StartPreviewTouchMagic(frameIndex);
    return Yes();
  });
  entries_["StopPreviewTouchMagic"] = [this](const value::Values&) {
    // From the next Update on, each layer gets the host's presentation time again; the preview's
    // own times are left as they are and set anew at the next start.
    previewing_ = false;
    touch_.StopPreviewTouchMagic();
    return Yes();
  };
  entries_["StoreTouchMagicState"] = [this](const value::Values&) {
    touch_.StoreTouchMagicState();
    return Yes();
  };
  entries_["RestoreTouchMagicState"] = PageEntry("RestoreTouchMagicState", [this](value::Truthy restore) {
    touch_.RestoreTouchMagicState(restore.on, page_);
    return Yes();
  });
  // The subtitle and service handlers go into the same table, so CallEntry and HasEntry find them
  // by name like the ones above.
  BindSubtitleEntries();
  BindServiceEntries();
}

std::optional<value::Values> VideoPageEntry::CallEntry(std::string_view name, const value::Values& args) {
  // The name is looked up before the page is made, so an unknown name does not start the page.
  const auto entry = entries_.find(std::string(name));
  if (entry == entries_.end()) {
    corelib::LogError("the video page has no host entry " + std::string(name));
    return std::nullopt;
  }
  // Handlers pass page_ on to the layers, so it has to exist before one runs, also after an Exit.
  if (!page_) Initialize();
  // Only a wrong argument is turned into a log line and no answer; any other exception passes
  // through to the caller.
  try {
    return entry->second(args);
  } catch (const EntryArgumentError& error) {
    corelib::LogError(error.what);
    return std::nullopt;
  }
}

// Goes through CallEntry, so a text command starts the page and has its arguments checked like a
// direct call. "UpdateFrameIndexAndPts(12, 480.0)" stores frame 12 and 480 ms and answers true.
value::Values VideoPageEntry::Exec(std::string_view command) {
  const std::optional<feature::ParsedCommand> parsed = feature::ParseCommand(command);
  if (!parsed) {
    corelib::LogError("Exec: the command is malformed: " + std::string(command));
    return {value::Bool(false)};
  }
  std::optional<value::Values> answer = CallEntry(parsed->name, parsed->args);
  // No answer, from an unknown name or a wrong argument, becomes false. A handler's own list is
  // returned unchanged, so a false may also be the layer's answer.
  return answer ? *answer : value::Values{value::Bool(false)};
}

}  // namespace glimmora::camera
