#include "avatar/emoji/expression_detection.h"

#include <string>

#include "avatar/emoji/head_environment.h"
#include "core/global_flags.h"
#include "detection/ml/results.h"
#include "detection/records/face_info.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {
namespace {

constexpr std::size_t kLeftIris = 19, kRightIris = 39;            // the 20th and 40th points
constexpr std::size_t kLeftFallback = 104, kRightFallback = 105;  // the 105th and 106th landmarks

bool IsOrigin(const maths::vector2& p) {
  return p.x == 0.0f && p.y == 0.0f;
}

// What takes a point of the detection frame into the frame the face's landmarks are in; 1 on a side
// where either size is unknown.
maths::vector2 DetectionToLandmarks(const detection::faceseg& registry, const detection::FrameSize& video,
                                    const detection::faceinfo& face) {
  const auto [w, h] = registry.GetTexSize();
  const maths::vector2 detected(w && *w > 0 ? static_cast<float>(*w) : video.x,
                                h && *h > 0 ? static_cast<float>(*h) : video.y);
  const detection::FrameSize landmarks = face.GetFrameSize();
  if (!detection::IsValidFrameSize(landmarks) || !detection::IsValidFrameSize(detected))
    return maths::vector2(1.0f);
  return landmarks / detected;
}

}  // namespace

DetectionServices DetectionServices::Of(runtime::Runtime& runtime) {
  return {runtime.Get<detection_sources::videodecet>(),
          runtime.Get<mlservice::ServiceFeed>(),
          runtime.Get<host::BridgeModule>(),
          runtime.Get<corelib::IFileSystem>(),
          runtime.Get<detection::faceseg>(),
          runtime.Get<face::tolmi::FaceLibrarySettings>()};
}

const face::tolmi::TrackerModelFiles& HeadTrackerFiles() {
  static const face::tolmi::TrackerModelFiles files = {"config_face_morphable_3.json", "3dmm_60.bin",
                                                       "config_face_template_4.json",  "blendshape_21_4.bin",
                                                       "user_face_recon.json",         "config.json"};
  return files;
}

const face::tolmi::TrackerModelFiles& ModuleTrackerFiles() {
  static const face::tolmi::TrackerModelFiles files = {"config_face_morphable.json", "3dmm_85.bin",
                                                       "config_face_template.json",  "blendshape.bin",
                                                       "user_face_recon.json",       "config.json"};
  return files;
}

ExpressionDetection::ExpressionDetection(DetectionServices services, CountChecks checks,
                                         face::tolmi::TrackerModelFiles files)
    : services_(services), checks_(checks), files_(std::move(files)) {
  const face::tolmi::FaceLibrarySettings settings = services_.trackerSettings;
  factory_ = [settings] { return std::make_unique<face::tolmi::FaceTracking>(settings); };
  keyPoints_.emplace().reserve(kFaceLandmarks);
  landmarks_.reserve(2 * kFaceLandmarks);
}

ExpressionDetection::~ExpressionDetection() = default;

bool ExpressionDetection::_InitTolmiran() {
  tolmiranTracking = factory_ ? factory_() : nullptr;
  if (tolmiranTracking && tolmiranTracking->Init(files_)) return true;
  tolmiranTracking.reset();
  return false;
}

bool ExpressionDetection::_InitZpt(int w, int h) {
  return StartIrisAndTongue(services_.feed, services_.files, cnnIris, cnnTongue, w, h, corelib::LogError);
}

void ExpressionDetection::Complain(const char* text) const {
  if (checks_ == CountChecks::Logged) corelib::LogError(text);
}

bool ExpressionDetection::DetectorsReady(int w, int h) {
  if (!zptInited) {
    if (!_InitZpt(w, h)) {
      cnnIris.reset();
      cnnTongue.reset();
      return false;
    }
    zptInited = true;
  }
  if (checks_ == CountChecks::Lax) return true;
  // Both polled every frame: each counts its own start.
  const bool irisReady = cnnIris->GetInitStatus() == detection_defined::MLInitStatus::INITSUCCESS;
  const bool tongueReady = cnnTongue->GetInitStatus() == detection_defined::MLInitStatus::INITSUCCESS;
  return irisReady && tongueReady;
}

std::optional<EmojiData> ExpressionDetection::ReceiveInputDatas() {
  detection_sources::basevideodetect& source = services_.source.Source();
  const std::optional<detection_sources::FrameSize> size = source.GetVideoSize();
  const tamrixcore::PixelStreamPtr frame = source.GetVideoFrame();
  const detection::FaceList& faces = source.GetFaces();
  if (faces.empty() || !faces.front() || !size || !frame) return std::nullopt;
  if (!tolmiranTracking) return std::nullopt;
  if (!DetectorsReady(static_cast<int>(size->x), static_cast<int>(size->y))) return std::nullopt;

  const std::optional<detection_sources::PixelPoints> points = source.GetPixelFacekeypointArray();
  if (!points || points->size() < kFaceLandmarks) {
    Complain("Not enough face points.");
    return std::nullopt;
  }
  mlservice::Points& keyPoints = *keyPoints_;
  keyPoints.assign(points->begin(), points->begin() + kFaceLandmarks);
  landmarks_.clear();
  for (const maths::vector2& p : keyPoints) {
    landmarks_.push_back(p.x);
    landmarks_.push_back(p.y);
  }

  const mlservice::RunAnswer eyes = cnnIris->Run(keyPoints_, frame);
  if (!eyes.array || eyes.array->size() < detection::kIrisPointsPerPerson) {
    Complain("Not enough eyes points.");
    return std::nullopt;
  }
  const maths::vector2 toLandmarks = DetectionToLandmarks(services_.registry, *size, *faces.front());
  maths::vector2 leftEye = (*eyes.array)[kLeftIris] * toLandmarks,
                 rightEye = (*eyes.array)[kRightIris] * toLandmarks;

  const mlservice::RunAnswer tongueOut = cnnTongue->Run(keyPoints_, frame);
  if (!tongueOut.array || tongueOut.array->empty()) {
    Complain("Not enough tongue points.");
    return std::nullopt;
  }
  const float tongueValue = tongueOut.array->front().x;

  if (IsOrigin(leftEye)) leftEye = keyPoints[kLeftFallback];
  if (IsOrigin(rightEye)) rightEye = keyPoints[kRightFallback];

  // The face record's angles are (pitch, roll, yaw); the tracker takes (pitch, yaw, roll).
  const std::optional<maths::vector3>& angles = faces.front()->GetRotation();
  if (!angles) return std::nullopt;
  const maths::vector3 euler(angles->x, angles->z, angles->y);

  host::AI* ai = services_.bridge.RequireAI();
  std::optional<host::Numbers> visibility;
  if (ai && ai->Offers(host::AIOperation::GetFaceVisibility)) visibility = ai->GetFaceVisibility();
  if (!visibility || visibility->size() < kFaceLandmarks) {
    Complain("Not enough face visibility.");
    return std::nullopt;
  }

  face::tolmi::FaceTracking& tracker = *tolmiranTracking;
  if (!tracker.Track(frame, euler, landmarks_, *visibility, leftEye, rightEye, tongueValue))
    return std::nullopt;

  EmojiData record;
  const std::int64_t n = tracker.GetBlendshapeNumber();
  for (std::int64_t i = 0; i < n; ++i)
    record.weights_dict.insert_or_assign(std::string(tracker.GetBlendshapeName(i)),
                                         tracker.GetBlendshapeWeight(i));
  record.lookat = tracker.GetLookat();
  record.tongue = tracker.GetTongue();
  return record;
}

}  // namespace glimmora::avatar::emoji
