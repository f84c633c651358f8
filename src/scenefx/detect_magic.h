#pragma once
// DetectMagic: the comic sticker (`detectmagic`, a service of the runtime: Get<DetectMagic>()). A package
// with a `DetectMagic` block plays in three stages, each an editor scene of the editor-scene manager
// drawn after the sticker layer: a start scene with looping music until a trigger fires (a face action
// or hand gesture by its `triggerType` name, or the end of a countdown, "Delay"); after a short delay
// the host is asked for a comic picture of the current image and, once its loading time is over, a
// short transition scene plays; then the end scene shows the comic picture over the image. Desktop
// builds, and phones whose host has no picture, make the picture themselves with a camera carrying the
// comic post effect ("ComicCamera").
//
// Keys of the block: StartScene, TrasitionScene, EndScene (stage files naming their bundle with
// `scene`), Music (the clip), DetectType ("Delay" or a trigger name), DetectDelay (5 s: the countdown,
// or the wait after the trigger), LoadingDuration (3 s: the host's time, the desktop's wait) and
// TrasitionDuration (0.3 s). All comparisons are strictly greater; the countdown measures the core
// timer's clock (ITimerSystem), the other waits the frame time.
//
// Phones are the builds with the Android or iOS platform flag whose host bridge offers StartTransition
// and EnterFreezeFrame; a phone host without them is served as a desktop (logged once per load).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/editor_scene.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::sound {
class soundplayer;
}

namespace glimmora::scenefx {

class EditorSceneManager;

inline constexpr const char* kComicScript = "comm:script/tamrixengine/posteffect/comic";
inline constexpr int kComicSequence = -100000;

class DetectMagic {
 public:
  explicit DetectMagic(runtime::Runtime& runtime);
  ~DetectMagic();
  DetectMagic(const DetectMagic&) = delete;
  DetectMagic& operator=(const DetectMagic&) = delete;

  // Nothing loaded; keeps the layer the stages draw after and the overlay's resource type.
  void Initialize(std::string layer, int resourceType);
  // The package JSON file: true, also without a block (nothing is then loaded).
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  // Back to the start stage: true; none while nothing is loaded.
  std::optional<bool> ResetStickerEffect();
  // Restarts the countdown from now: true.
  bool ResetTimeline();
  void OnRecordStart() {}
  void ReleaseResource();
  // A full collection of the script state, which a reset runs last (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }
  // Plays every frame player and every animation (looping) of the objects.
  void InitAnimation(const value::TablePtr& objects);
  // Seconds of the clock since the last measurement, which becomes now.
  double Timespan();
  bool CheckIsDetected(double span = 0.0);

  // What the sticker holds, for its callers and tests.
  bool loadflag() const { return loadflag_; }
  bool detectFlag() const { return detectFlag_; }
  bool startTransition() const { return startTransition_; }
  bool transitionFlag() const { return transitionFlag_; }
  bool endFlag() const { return endFlag_; }
  bool useSDKComic() const { return useSDKComic_; }
  // "Delay", a trigger code, or 0 (NULL).
  const value::Value& detectType() const { return detectType_; }
  double detectValue() const { return detectValue_; }
  double DetectDelayDuration() const { return DetectDelayDuration_; }
  double LoadingDuration() const { return LoadingDuration_; }
  double TrasitionDuration() const { return TrasitionDuration_; }
  int startSceneIndex() const { return startSceneIndex_; }
  int transitionSceneIndex() const { return transitionSceneIndex_; }
  int endSceneIndex() const { return endSceneIndex_; }
  const value::TablePtr& startSceneObjects() const { return startSceneObjects_; }
  const value::TablePtr& transitionSceneObjects() const { return transitionSceneObjects_; }
  const value::TablePtr& endSceneObjects() const { return endSceneObjects_; }
  const EditorScenePtr& startScene() const { return startScene_; }
  const EditorScenePtr& endScene() const { return endScene_; }
  const std::shared_ptr<render::QuadNode>& sdkComicQuad() const { return sdkComicQuad_; }
  const std::shared_ptr<render::CameraNode>& commicCamera() const { return comicPass_.camera; }
  const tamrixcore::TexturePtr& commicTex() const { return comicPass_.output; }
  const tamrixcore::TexturePtr& inputTex() const { return inputTex_; }
  const sound::soundplayer* music() const { return music_.get(); }

 private:
  struct Paths {
    std::string start, transition, end, music;
  };
  void Reset();
  bool ReadBlock(const value::Table& block, const std::string& path);
  void SetUpTrigger(const value::Table& block);
  value::TablePtr ReadStage(const std::string& stageFile);
  EditorScenePtr ShowStage(const std::string& stageFile, const value::TablePtr& objects, int& index);
  bool OnPhone();
  void TakePicture();
  void PollHost(double frameTime);
  void EnterTransition(double frameTime);
  void EnterEnd();
  void FollowPictures();
  void MakeComicCamera();
  void RemoveComicCamera();
  void DestroyOverlay();
  void DeleteObjects(const value::TablePtr& objects);
  void CollectGarbage();

  runtime::Runtime& runtime_;
  EditorSceneManager& scenes_;
  std::string layer_;
  int resourceType_ = 0;

  Paths paths_;
  value::TablePtr startSceneObjects_, transitionSceneObjects_, endSceneObjects_;
  EditorScenePtr startScene_, transitionScene_, endScene_;
  int startSceneIndex_ = 0, transitionSceneIndex_ = 0, endSceneIndex_ = 0;
  value::Value detectType_;
  double detectValue_ = 0, detectDelayAcc_ = 0, begintime_ = 0;
  double DetectDelayDuration_ = 0, LoadingDuration_ = 0, TrasitionDuration_ = 0;
  double detectDelayTime_ = 0, loadingTime_ = 0, transitionTime_ = 0;
  bool loadflag_ = false, detectFlag_ = false, startFetchFlag_ = false, startTransition_ = false;
  bool transitionFlag_ = false, endFlag_ = false, useSDKComic_ = false;
  std::unique_ptr<sound::soundplayer> music_;
  tamrixcore::TexturePtr inputTex_;
  std::shared_ptr<render::QuadNode> sdkComicQuad_;
  // The desktop's comic picture: the "ComicCamera" draws the quad over the input through the comic
  // post effect into its target, whose colour is the picture.
  struct ComicPass {
    std::shared_ptr<render::CameraNode> camera;
    std::shared_ptr<render::QuadNode> quad;
    std::shared_ptr<render::PostEffect> effect;
    tamrixcore::RenderTargetPtr target;
    tamrixcore::TexturePtr output;
  };
  ComicPass comicPass_;
  std::function<void()> collectGarbage_;
};

}  // namespace glimmora::scenefx
