/*
 * Runs the sticker as a chain of flags over three stages. LoadConfig checks the package block,
 * loads the objects of all stages and shows the first. Update then moves along: the trigger sets
 * detectFlag_, the wait after it leads to TakePicture, the end of the loading time sets
 * startTransition_, and the end of the transition sets endFlag_. Several steps can happen in one
 * Update. ResetStickerEffect clears flags and timers but keeps the loaded stages, while
 * ReleaseResource lets them go. Initialize comes first, since the stages are shown with its layer.
 */
#include "scenefx/detect_magic.h"

#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "scenefx/editor_scene_manager.h"
#include "scenefx/package_paths.h"
#include "sound/soundplayer.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

constexpr const char* kBlock = "DetectMagic";
constexpr const char* kDelay = "Delay";
constexpr const char* kDiffuseSlot = "TEXTURE_DIFFUSE";
constexpr double kDefaultDelay = 5.0;
constexpr double kDefaultLoading = 3.0;
constexpr double kDefaultTransition = 0.3;

// Falls back when the key is missing or not a number; a stored 0 is kept, so a DetectDelay of 0
// does not turn into the default.
double NumberOr(const value::Table& block, const char* key, double fallback) {
  return block.rawget(key).asNumber().value_or(fallback);
}

const std::string* TextOf(const value::Table& block, const char* key) {
  return block.rawget(key).asString();
}

std::string DefiendText(const char* key) {
  return value::ToText(render::defiend()->rawget(key));
}

// The native id the host takes a texture by: a host texture's own id, else the engine object's.
std::int64_t InternalIdOf(const tamrixcore::TexturePtr& texture) {
  if (!texture) return 0;
  if (texture->GetSource() == tamrixcore::TextureEntity::Source::Host) return texture->GetHostID();
  // This id is the object's address and means something only while the texture lives; TakePicture
  // holds the texture in inputTex_.
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(texture.get()));
}

}  // namespace

DetectMagic::DetectMagic(runtime::Runtime& runtime)
    : runtime_(runtime), scenes_(runtime.Get<EditorSceneManager>()) {}

DetectMagic::~DetectMagic() = default;

void DetectMagic::Initialize(std::string layer, int resourceType) {
  Reset();
  layer_ = std::move(layer);
  resourceType_ = resourceType;
}

void DetectMagic::Reset() {
  paths_ = {};
  startSceneObjects_ = transitionSceneObjects_ = endSceneObjects_ = nullptr;
  startScene_ = transitionScene_ = endScene_ = nullptr;
  startSceneIndex_ = transitionSceneIndex_ = endSceneIndex_ = 0;
  // With the Null code CheckIsDetected answers false, so Update after a reset gets no further than
  // its trigger check.
  detectType_ = value::Int(detection_defined::triggerType::Null);
  detectValue_ = detectDelayAcc_ = begintime_ = 0;
  DetectDelayDuration_ = LoadingDuration_ = TrasitionDuration_ = 0;
  detectDelayTime_ = loadingTime_ = transitionTime_ = 0;
  loadflag_ = detectFlag_ = startFetchFlag_ = startTransition_ = false;
  transitionFlag_ = endFlag_ = useSDKComic_ = false;
  music_.reset();
  inputTex_ = nullptr;
}

// Each call uses up the elapsed time: a second call right after the first returns nearly 0, so a
// call from elsewhere takes time away from the Delay countdown.
double DetectMagic::Timespan() {
  const double now = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  const double span = now - begintime_;
  begintime_ = now;
  return span;
}

bool DetectMagic::ResetTimeline() {
  begintime_ = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  detectDelayAcc_ = 0;
  return true;
}

bool DetectMagic::LoadConfig(const std::string& path) {
  core::LOG("detectmagic:LoadConfig");
  auto& files = runtime_.Get<corelib::IFileSystem>();
  // A missing file also returns true; loadflag_ is what tells whether a package was loaded.
  if (!files.isFileExist(path)) return true;
  const value::Value document = runtime_.Get<core::OrvelJson>().LoadJsonFile(path);
  const value::Table* table = document.tablePointer();
  const value::Table* block = table ? table->rawget(kBlock).tablePointer() : nullptr;
  if (!block || !ReadBlock(*block, path)) return true;

  music_ = std::make_unique<sound::soundplayer>();
  music_->LoadSound(paths_.music);
  SetUpTrigger(*block);
  LoadingDuration_ = NumberOr(*block, "LoadingDuration", kDefaultLoading);
  TrasitionDuration_ = NumberOr(*block, "TrasitionDuration", kDefaultTransition);
  startSceneObjects_ = ReadStage(paths_.start);
  transitionSceneObjects_ = ReadStage(paths_.transition);
  endSceneObjects_ = ReadStage(paths_.end);
  startScene_ = ShowStage(paths_.start, startSceneObjects_, startSceneIndex_);
  music_->PlaySound(0);
  // The clock starts after the loading. Reset left begintime_ at 0, so without this line a clock
  // reading 1000 would add 1000 seconds to the countdown on the first check, and the next check
  // would fire.
  begintime_ = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  loadflag_ = true;
  return true;
}

// All four paths are required. One bad key clears those already stored, so a failed block leaves
// no half-filled paths_.
bool DetectMagic::ReadBlock(const value::Table& block, const std::string& path) {
  const std::optional<std::string> folder = PackageFolder(runtime_.Get<corelib::IFileSystem>(), path);
  if (!folder) return false;
  const char* keys[] = {"StartScene", "TrasitionScene", "EndScene", "Music"};
  std::string* targets[] = {&paths_.start, &paths_.transition, &paths_.end, &paths_.music};
  for (int i = 0; i < 4; ++i) {
    const std::string* relative = TextOf(block, keys[i]);
    const std::optional<std::string> inside =
        relative ? corelib::IFileSystem::PackagePath(*folder, *relative) : std::nullopt;
    if (!inside) {
      core::ERROR(std::string("detectmagic: ") + keys[i] + " of " + path +
                  " is missing or lies outside the package folder");
      paths_ = {};
      return false;
    }
    *targets[i] = *inside;
  }
  return true;
}

void DetectMagic::SetUpTrigger(const value::Table& block) {
  const std::string* type = TextOf(block, "DetectType");
  if (!type) {
    core::ERROR("No detect type is specified!");
    return;
  }
  if (*type == kDelay) {
    detectType_ = value::Value(kDelay);
    detectValue_ = NumberOr(block, "DetectDelay", kDefaultDelay);
    // The countdown is the whole wait here: once it fires, the first frame time above 0 already
    // passes this 0 in Update.
    DetectDelayDuration_ = 0;
    return;
  }
  DetectDelayDuration_ = NumberOr(block, "DetectDelay", kDefaultDelay);
  detectType_ = value::Value();  // a name of no trigger code never fires
  for (const detection_defined::NamedCode& code : detection_defined::kTriggerTypes)
    if (code.name == *type && code.value != detection_defined::triggerType::Null) {
      detectType_ = value::Int(code.value);
      runtime_.Get<detection_sources::videodecet>().Source().ActiveActions({code.value});
    }
}

// Animations are started at load for all three stages; ShowStage does not start them again.
value::TablePtr DetectMagic::ReadStage(const std::string& stageFile) {
  value::TablePtr objects = scenes_.LoadScene(stageFile);
  InitAnimation(objects);
  return objects;
}

// Passes index in and stores the one the manager returns. An index of 0 marks a stage that was
// never shown, which ReleaseResource relies on. The resource path moves to the stage's folder
// before the scene is initialised, even for a stage without objects.
EditorScenePtr DetectMagic::ShowStage(const std::string& stageFile, const value::TablePtr& objects,
                                      int& index) {
  auto& files = runtime_.Get<corelib::IFileSystem>();
  if (const std::optional<std::string> folder = PackageFolder(files, stageFile))
    files.SetResourcePath(*folder);
  if (!objects) return nullptr;  // a stage without a bundle shows nothing
  const EditorSceneManager::Shown shown = scenes_.InitScene(objects, layer_, index);
  index = shown.index;
  return shown.scene;
}

void DetectMagic::InitAnimation(const value::TablePtr& objects) {
  if (!objects) return;
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i));
    if (IsGone(node)) continue;
    if (auto frames = node->GetComponentAs<tamrixcore::FrameAnimationComponent>(tamrixcore::CT_FRAME_PLAYER))
      for (std::size_t e = 0; e < frames->Entities().size(); ++e) frames->Play(static_cast<std::int64_t>(e));
    if (auto animation = node->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION)) {
      for (const std::string& name : animation->GetAnimationNames()) {
        // SetLoop and Play take no name and act on the current animation, so it has to be selected
        // first.
        animation->SetCurrentAnimation(name);
        animation->SetLoop(true);
        animation->Play();
      }
    }
  }
}

bool DetectMagic::CheckIsDetected(double /*span*/) {
  if (detectType_ == value::Value(kDelay)) {
    // The sum is tested before it grows, so the countdown fires one check late: with 5 as the
    // limit, a step from 4.99 to 5.01 still returns false and the next call returns true. It then
    // stays true until the sum is set back to 0.
    if (detectDelayAcc_ > detectValue_) return true;
    detectDelayAcc_ += Timespan();
    return false;
  }
  const std::optional<std::int64_t> code = detectType_.asInteger();
  if (!code || *code == detection_defined::triggerType::Null) return false;
  return runtime_.Get<detection_sources::videodecet>().Source().isAction(*code).first;
}

bool DetectMagic::OnPhone() {
  // Both operations are needed, as TakePicture uses the first and PollHost the second. A phone
  // lacking either takes the desktop path.
  if (!core::Flags().Phone()) return false;
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  return ai && ai->Offers(host::AIOperation::StartTransition) &&
         ai->Offers(host::AIOperation::EnterFreezeFrame);
}

void DetectMagic::Update(double frameTime) {
  scenes_.Update(frameTime);
  // detectFlag_ latches the trigger, so a gesture seen in a single frame is enough.
  if (CheckIsDetected() && !detectFlag_) {
    core::LOG("release start");
    detectFlag_ = true;
  }
  // startFetchFlag_ is set only on the phone path. On the desktop it stays false, so TakePicture
  // runs each frame and keeps inputTex_ on the current video texture.
  if (detectFlag_ && !startFetchFlag_) {
    detectDelayTime_ += frameTime;
    // Returning here holds back PollHost, so the loading time starts to count only when this delay
    // is over.
    if (!(detectDelayTime_ > DetectDelayDuration_)) return;
    TakePicture();
  }
  if (detectFlag_) PollHost(frameTime);
  if (startTransition_) EnterTransition(frameTime);
  if (endFlag_) FollowPictures();
}

// The camera's texture may be another one each frame (a recorded source shows one texture per
// image), so the end stage's pictures follow the source's current one.
void DetectMagic::FollowPictures() {
  const int diffuse = render::UniformSlot(kDiffuseSlot);
  if (comicPass_.quad) comicPass_.quad->SetParameter(diffuse, value::Value(inputTex_));
  // With a comic camera the overlay already shows that camera's output texture, which stays the
  // same object while the input changes.
  if (sdkComicQuad_ && !comicPass_.camera)
    sdkComicQuad_->SetParameter(
        diffuse, value::Value(runtime_.Get<detection_sources::videodecet>().Source().GetVideoTexture()));
}

void DetectMagic::TakePicture() {
  if (OnPhone()) {
    inputTex_ = startScene_ ? startScene_->GetInputTexture() : nullptr;
    // Seconds become milliseconds: 3 gives 3000. Without a start scene texture the id sent is 0.
    runtime_.Get<host::BridgeModule>().RequireAI()->StartTransition(LoadingDuration_ * 1000.0,
                                                                    InternalIdOf(inputTex_));
    startFetchFlag_ = true;
    return;
  }
  inputTex_ = runtime_.Get<detection_sources::videodecet>().Source().GetVideoTexture();
}

void DetectMagic::PollHost(double frameTime) {
  bool timeOver = false, hasPicture = false;
  if (startFetchFlag_) {
    // The host is asked in every frame, even after the time is over, and the latest answer
    // replaces useSDKComic_. A picture that becomes ready during the transition is therefore still
    // used by EnterEnd.
    const host::FreezeFrame answer = runtime_.Get<host::BridgeModule>().RequireAI()->EnterFreezeFrame();
    timeOver = answer.timeOver;
    hasPicture = answer.hasPicture;
  } else {
    // At 0.5 s per frame and a duration of 3, the sixth frame gives 3.0, which is not greater; the
    // seventh gives 3.5 and starts the transition in the same Update.
    loadingTime_ += frameTime;
    timeOver = loadingTime_ > LoadingDuration_;
  }
  if (!timeOver) return;
  startTransition_ = true;
  useSDKComic_ = hasPicture;
}

void DetectMagic::EnterTransition(double frameTime) {
  // The first call shows the stage and adds no time, so with a duration of 0 or more the
  // transition gets at least one frame before EnterEnd. endFlag_ keeps EnterEnd from running
  // again.
  if (!transitionFlag_) {
    scenes_.DisableCurrentScene();
    transitionScene_ = ShowStage(paths_.transition, transitionSceneObjects_, transitionSceneIndex_);
    transitionFlag_ = true;
  } else {
    transitionTime_ += frameTime;
  }
  if (transitionTime_ > TrasitionDuration_ && !endFlag_) EnterEnd();
}

void DetectMagic::EnterEnd() {
  scenes_.DisableCurrentScene();
  endScene_ = ShowStage(paths_.end, endSceneObjects_, endSceneIndex_);
  if (endScene_ && endScene_->GetFirstNode()) endScene_->GetFirstNode()->SetShow(false);
  tamrixcore::TexturePtr picture;
  // The engine makes its own picture only when the host had none. Otherwise the overlay takes the
  // video source's current texture, which FollowPictures renews.
  if (!useSDKComic_ && !comicPass_.camera) {
    core::LOG("use engine commic");
    MakeComicCamera();
    picture = comicPass_.output;
  } else {
    core::LOG("use sdk commic");
    picture = runtime_.Get<detection_sources::videodecet>().Source().GetVideoTexture();
  }
  auto overlay = std::make_shared<render::QuadNode>();
  overlay->CreateResource(DefiendText("blit_overlay_material_path"), /*flip=*/false, /*flat=*/false);
  const tamrixcore::CameraPtr first = endScene_ ? endScene_->GetFirstCamera() : nullptr;
  if (first) overlay->SetLayer(first->GetLayerMask());
  overlay->SetResourceType(resourceType_);
  overlay->SetName("SDK_COMIC_BLIT " + std::to_string(first ? first->GetSequence() : 0));
  overlay->SetCull(false);
  overlay->SetParameter(render::UniformSlot(kDiffuseSlot), value::Value(picture));
  sdkComicQuad_ = std::move(overlay);
  endFlag_ = true;
}

void DetectMagic::MakeComicCamera() {
  const tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  auto camera = std::make_shared<render::CameraNode>();
  camera->SetName("ComicCamera");
  camera->SetSequenceCulling(true);
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  camera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  camera->Recalculate();
  camera->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
  camera->Activate();
  camera->SetSequence(kComicSequence);
  comicPass_.target = MakeViewTarget(framework, /*depthStencil=*/false);
  comicPass_.output = comicPass_.target->GetAttachment(tamrixcore::TA_COLOR_0);
  camera->AttachRenderTarget(comicPass_.target);
  comicPass_.effect = camera->CreatePostEffect();
  if (comicPass_.effect) {
    comicPass_.effect->CreateResource(kComicScript);
    comicPass_.effect->Enable();
  }
  auto quad = std::make_shared<render::QuadNode>();
  quad->CreateResource(DefiendText("flip_material_path"), /*flip=*/false, /*flat=*/false);
  // The same sequence as the camera, which has sequence culling on; change both together.
  quad->SetSequence(kComicSequence);
  quad->SetCull(false);
  quad->SetParameter(render::UniformSlot(kDiffuseSlot), value::Value(inputTex_));
  // A set camera marks the pass as existing for EnterEnd, FollowPictures and RemoveComicCamera, so
  // it is stored once everything is built.
  comicPass_.camera = std::move(camera);
  comicPass_.quad = std::move(quad);
}

void DetectMagic::RemoveComicCamera() {
  if (!comicPass_.camera) return;
  // The effect is deleted through its camera, so this has to happen before the camera is
  // destroyed.
  if (comicPass_.effect) {
    comicPass_.effect->Disable();
    comicPass_.camera->DeletePostEffect(*comicPass_.effect);
  }
  comicPass_.camera->Destroy();
  if (comicPass_.quad) comicPass_.quad->Destroy();
  comicPass_ = {};
}

void DetectMagic::DestroyOverlay() {
  if (sdkComicQuad_) sdkComicQuad_->Destroy();
  sdkComicQuad_ = nullptr;
}

void DetectMagic::CollectGarbage() {
  // Calling an empty std::function throws, so a sticker without a collector skips the call.
  if (collectGarbage_) collectGarbage_();
}

std::optional<bool> DetectMagic::ResetStickerEffect() {
  if (!loadflag_) return std::nullopt;
  inputTex_ = nullptr;
  // The timers must go back with the flags: a loadingTime_ left at 3.5 would end a 3 second wait
  // on its first frame.
  loadingTime_ = transitionTime_ = detectDelayTime_ = 0;
  detectFlag_ = transitionFlag_ = endFlag_ = startFetchFlag_ = startTransition_ = useSDKComic_ = false;
  DestroyOverlay();
  if (music_) music_->StopSound();
  detectDelayAcc_ = 0;
  scenes_.DisableCurrentScene();
  RemoveComicCamera();
  startScene_ = ShowStage(paths_.start, startSceneObjects_, startSceneIndex_);
  if (music_) music_->PlaySound(0);
  begintime_ = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  CollectGarbage();
  return true;
}

void DetectMagic::DeleteObjects(const value::TablePtr& objects) {
  const tamrixcore::ScenePtr scene = DefaultScene();
  if (!objects || !scene) return;
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i));
    if (!IsGone(node)) engine::DeleteNode(scene, value::Value(node));
  }
}

void DetectMagic::ReleaseResource() {
  if (loadflag_) {
    // Stages never shown are not the manager's: their objects go here.
    if (transitionSceneIndex_ == 0) DeleteObjects(transitionSceneObjects_);
    if (endSceneIndex_ == 0) DeleteObjects(endSceneObjects_);
    // The current stage leaves the queue and the music stops with the package.
    scenes_.DisableCurrentScene();
    if (music_) music_->StopSound();
  }
  const std::string layer = layer_;
  const int resourceType = resourceType_;
  // Reset drops the object lists and sets the indexes to 0, so it has to follow the deletions
  // above. It does not touch the overlay or the comic pass, which are therefore removed
  // separately, loaded or not.
  Reset();
  layer_ = layer;
  resourceType_ = resourceType;
  DestroyOverlay();
  RemoveComicCamera();
}

}  // namespace glimmora::scenefx
