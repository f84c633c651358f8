#pragma once
// A host bridge that answers what it is given and records what it is handed: the test double of
// `dovrapp`, and what a host without detectors of its own (the desktop host) can register.
//
//   auto bridge = std::make_shared<host::RecordingDovrapp>();
//   bridge->ai.rawarray = faces;                      // GetRawarray answers these from now on
//   bridge->ai.Withdraw(host::AIOperation::GetMotionResult);   // a host without the operation
//   runtime.Get<host::BridgeModule>().Register(bridge);
//   ... bridge->ai.activeActions.back() ...           // the codes last switched on at the host
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/dovrapp.h"

namespace glimmora::host {

class RecordingAI : public AI {
 public:
  // Offers every operation until some are withdrawn.
  RecordingAI();
  void Withdraw(AIOperation operation) { offered_.erase(operation); }
  void Offer(AIOperation operation) { offered_.insert(operation); }
  bool Offers(AIOperation operation) const override { return offered_.count(operation) > 0; }

  bool RefreshedRawarray() override;
  std::optional<Numbers> GetRawarray() override;
  std::optional<Numbers> GetExtraFacePoints() override;
  std::optional<Numbers> GetMotionResult() override;
  std::optional<Numbers> GetFaceVisibility() override;
  void ActiveActions(const std::vector<std::int64_t>& actions) override;
  void PushNewFaceLandMark(const Numbers& landmarks) override;
  void PushNewFaceAdavanceLandmark(const Numbers& landmarks) override;
  void OnUpdateStream(const tamrixcore::PixelStreamPtr& stream) override;
  void ActiveCnnseg(bool on) override;
  // Records the request, then runs `answer` (a host that answers from inside the call).
  void OnRequest(const HostRequest& request) override;
  std::int64_t GetScreenRotation() override;
  void StartTransition(double durationMs, std::int64_t textureId) override;
  FreezeFrame EnterFreezeFrame() override;
  std::int64_t GetMakeUpLevel() override;
  HostImage GetImageCB() override;
  void PublishImageCB(std::int64_t width, std::int64_t height, std::int64_t textureId) override;
  void OnTriggerCB(std::int64_t extra) override;
  std::optional<std::int64_t> GetFrameIndex() override;
  tamrixcore::PixelStreamPtr GetCustomTexture(std::int64_t id) override;
  bool IsCustomTextureChanged(std::int64_t id) override;
  bool CustomTextureIsGLResource(std::int64_t id) override;
  std::optional<HostTexture> GetCustomTextureGLResource(std::int64_t id) override;
  std::optional<std::int64_t> GetPhotoNumOfPhotoVideo() override;
  tamrixcore::PixelStreamPtr GetMorphTexture(std::int64_t picture) override;
  std::optional<Numbers> GetMorphLandmarks(std::int64_t picture) override;
  void OnErrorReport(std::int64_t code) override;
  bool GetARKitFlag() override;
  std::optional<std::int64_t> GetARKitFaceNum() override;
  std::optional<Numbers> GetARKitParams() override;
  std::optional<Numbers> GetARKitLeftEyeTransform() override;
  std::optional<Numbers> GetARKitRightEyeTransform() override;

  // How many times an operation was called (offered or not: callers must ask first).
  int Calls(AIOperation operation) const;

  // What the host answers.
  bool refreshed = true;
  std::optional<Numbers> rawarray, extraFacePoints, motionResult;
  // The first face's landmark visibilities: 106 ones (every landmark seen) unless a test sets others.
  std::optional<Numbers> faceVisibility = Numbers(106, 1.0);
  // What it was handed, call by call.
  std::vector<std::vector<std::int64_t>> activeActions;
  std::vector<Numbers> pushedLandmarks, pushedAdvanceLandmarks;
  std::vector<tamrixcore::PixelStreamPtr> streams;
  std::vector<bool> cnnseg;  // each ActiveCnnseg flag
  std::vector<HostRequest> requests;
  std::function<void(const HostRequest&)> answer;
  std::int64_t screenRotation = 90;
  struct Transition {
    double durationMs = 0;
    std::int64_t textureId = 0;
  };
  std::vector<Transition> transitions;  // each StartTransition
  FreezeFrame freezeFrame;              // what EnterFreezeFrame answers
  std::int64_t makeUpLevel = 0;         // what GetMakeUpLevel answers (1: a low-end device)
  HostImage image;                      // what GetImageCB answers
  struct Published {
    std::int64_t width = 0, height = 0, textureId = 0;
  };
  std::vector<Published> published;    // each PublishImageCB
  std::vector<std::int64_t> triggers;  // the extra value of each OnTriggerCB

  // The template features' answers: the frame index; the pictures by id, as pixels or as host GL
  // textures (an id in `glPictures` is a GL resource); the ids whose picture changed (each answers true
  // until a test takes it out); the photo count.
  std::optional<std::int64_t> frameIndex;
  std::map<std::int64_t, tamrixcore::PixelStreamPtr> pictures;
  std::map<std::int64_t, HostTexture> glPictures;
  std::set<std::int64_t> changedPictures;
  std::optional<std::int64_t> photoCount;
  // The face morph's pictures and their landmark lists by number, and the numbers asked, in order.
  std::map<std::int64_t, tamrixcore::PixelStreamPtr> morphPictures;
  std::map<std::int64_t, Numbers> morphLandmarks;
  std::vector<std::int64_t> morphPictureCalls, morphLandmarkCalls;
  std::vector<std::int64_t> errorReports;  // each OnErrorReport code, in order
  // The platform's face tracking.
  bool arkitFlag = false;
  std::optional<std::int64_t> arkitFaceNum;
  std::optional<Numbers> arkitParams, arkitLeftEye, arkitRightEye;

 private:
  void Count(AIOperation operation) { ++calls_[operation]; }
  std::set<AIOperation> offered_;
  std::map<AIOperation, int> calls_;
};

// What a recording segmentation service was asked and answers.
struct UpperSegRecord {
  std::optional<std::int64_t> type;
  std::optional<int> width, height;
  std::string modelPath;
  std::optional<int> speedId;
  std::optional<double> threshold;
  int runs = 0;
  tamrixcore::PixelStreamPtr lastInput;
};

class RecordingUpperSegService : public UpperSegService {
 public:
  RecordingUpperSegService(std::shared_ptr<UpperSegRecord> record, bool offersSetType,
                           std::int64_t initStatus, tamrixcore::PixelStreamPtr mask)
      : record_(std::move(record)),
        offersSetType_(offersSetType),
        initStatus_(initStatus),
        mask_(std::move(mask)) {}

  bool OffersSetType() const override { return offersSetType_; }
  void SetType(std::int64_t type) override { record_->type = type; }
  std::int64_t Init(int width, int height, const std::string& modelPath) override;
  tamrixcore::PixelStreamPtr GetConstTexStream(int width, int height, int value) override;
  void SetSpeedId(int speed) override { record_->speedId = speed; }
  void SetThreshold(double threshold) override { record_->threshold = threshold; }
  tamrixcore::PixelStreamPtr Run(const tamrixcore::PixelStreamPtr& stream) override;

 private:
  std::shared_ptr<UpperSegRecord> record_;
  bool offersSetType_;
  std::int64_t initStatus_;
  tamrixcore::PixelStreamPtr mask_;
};

// What one recording clip player was asked; `playing` is what isPlaying answers (the host's clip
// ends when a test clears it).
struct ClipRecord {
  std::vector<std::string> calls;  // operation names in call order ("PlaySound 2", ...)
  bool loads = true;
  bool playing = false;
  int isPlayingCalls = 0;
};

class RecordingClipPlayer : public ClipPlayer {
 public:
  explicit RecordingClipPlayer(std::shared_ptr<ClipRecord> record) : record_(std::move(record)) {}
  bool LoadSound(const std::string& path) override;
  void PlaySound(std::int64_t loops) override;
  bool isPlaying() override;
  void StopSound() override;
  void PauseSound() override;
  void ResumeSound() override;
  void FadingSound(double initialFading, double fadingStep) override;

 private:
  std::shared_ptr<ClipRecord> record_;
};

class RecordingSound : public Sound {
 public:
  std::shared_ptr<ClipPlayer> NewPlayer() override;
  double GetVolume(std::int64_t which) override;

  double volume = 0.5;
  std::vector<std::int64_t> volumeQueries;           // the argument of each GetVolume
  std::vector<std::shared_ptr<ClipRecord>> players;  // one per player made
};

// The subtitle caches of a recording bridge: every call joins `calls` in order ("SDFInfo:ClearSDFInfos",
// "TextureStreamRepo:GetTextureStreams 111", "FontIndex:Set <text> <index>", ...).
struct SubtitleCacheRecord {
  std::vector<std::string> calls;
  std::map<std::int64_t, value::TablePtr> infos;  // the last info handed for each subtitle
  std::map<std::string, std::int64_t> fontIndices;
  // What GetTextureStreams answers for each code point (absent entries: nothing).
  std::map<std::int64_t, value::Value> pictures;
};

class RecordingSDFInfo : public SDFInfo {
 public:
  explicit RecordingSDFInfo(SubtitleCacheRecord& record) : record_(record) {}
  void SetSDFSubtitleInfo(std::int64_t subtitleId, const value::TablePtr& info) override;
  void ClearSDFInfos() override;

 private:
  SubtitleCacheRecord& record_;
};

class RecordingTextureStreamRepo : public TextureStreamRepo {
 public:
  explicit RecordingTextureStreamRepo(SubtitleCacheRecord& record) : record_(record) {}
  value::TablePtr GetTextureStreams(std::int64_t requestId, const std::vector<value::Value>& emoji) override;
  void Clear() override;

 private:
  SubtitleCacheRecord& record_;
};

class RecordingFontIndex : public FontIndex {
 public:
  explicit RecordingFontIndex(SubtitleCacheRecord& record) : record_(record) {}
  void Set(const std::string& text, std::int64_t index) override;
  void Clear() override;

 private:
  SubtitleCacheRecord& record_;
};

// Counts the gifts the effect said were finished and keeps the captures it was handed.
class RecordingGiftInvokerProxy : public GiftInvokerProxy {
 public:
  void CallGiftFinishFunction() override { ++finished; }
  void onCaptureCallback(const tamrixcore::PixelStreamPtr& stream) override { captures.push_back(stream); }
  int finished = 0;
  std::vector<tamrixcore::PixelStreamPtr> captures;
};

// Records every call in order ("CreateSubWindow test_window", "DestorySubWindow test_window") and
// answers CreateSubWindow with `window` (nothing when a test clears it).
class RecordingOrvelViewProxy : public OrvelViewProxy {
 public:
  std::optional<SubWindow> CreateSubWindow(const std::string& name) override {
    calls.push_back("CreateSubWindow " + name);
    return window;
  }
  void DestorySubWindow(const std::string& name) override { calls.push_back("DestorySubWindow " + name); }
  std::vector<std::string> calls;
  std::optional<SubWindow> window = SubWindow{};
};

class RecordingDovrapp : public Dovrapp {
 public:
  GiftInvokerProxy* GetGiftInvokerProxy() override { return offersGift ? &gift : nullptr; }
  RecordingGiftInvokerProxy gift;
  bool offersGift = true;
  OrvelViewProxy* GetOrvelViewProxy() override { return offersViews ? &views : nullptr; }
  RecordingOrvelViewProxy views;
  bool offersViews = true;

  AI* GetAI() override { return offersAI ? &ai : nullptr; }
  Sound* GetSound() override { return offersSound ? &sound : nullptr; }
  // A new recording service when the class is offered; its record joins `segServices`.
  std::shared_ptr<UpperSegService> NewUpperSegService() override;
  SDFInfo* GetSDFInfo() override { return offersSubtitleCaches ? &sdfInfo : nullptr; }
  TextureStreamRepo* GetTextureStreamRepo() override {
    return offersSubtitleCaches ? &textureStreams : nullptr;
  }
  FontIndex* GetFontIndex() override { return offersSubtitleCaches ? &fontIndex : nullptr; }

  SubtitleCacheRecord subtitleCaches;
  bool offersSubtitleCaches = true;
  RecordingSDFInfo sdfInfo{subtitleCaches};
  RecordingTextureStreamRepo textureStreams{subtitleCaches};
  RecordingFontIndex fontIndex{subtitleCaches};

  RecordingAI ai;
  bool offersAI = true;
  RecordingSound sound;
  bool offersSound = true;
  // The segmentation class: offered or not, with SetType or not, and what its instances answer.
  bool offersUpperSeg = true;
  bool segOffersSetType = true;
  std::int64_t segInitStatus = 0;
  tamrixcore::PixelStreamPtr segMask;
  std::vector<std::shared_ptr<UpperSegRecord>> segServices;
};

}  // namespace glimmora::host
