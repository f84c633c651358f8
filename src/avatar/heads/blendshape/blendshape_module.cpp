#include "avatar/heads/blendshape/blendshape_module.h"

#include "avatar/emoji/emoji_module.h"
#include "avatar/emoji/expression_detection.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/pose/trans_posture.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::heads {

blendshape::blendshape(runtime::Runtime& runtime) : runtime_(runtime) {
  const face::tolmi::FaceLibrarySettings settings = runtime.Get<face::tolmi::FaceLibrarySettings>();
  factory_ = [settings] { return std::make_unique<face::tolmi::FaceTracking>(settings); };
}

blendshape::~blendshape() = default;

bool blendshape::LoadConfig(const std::string& path) {
  loaded = false;
  const value::Value config = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  const value::TablePtr root = config.asTable();
  if (!root) {
    core::ERROR("blendshape: the configuration " + path + " could not be read");
    return false;
  }
  if (!root->has("blendshape")) return true;
  const std::optional<std::string> folder = emoji::PackageFolderOf(path);
  if (!folder) {
    core::ERROR("blendshape: no package folder in the configuration path " + path);
    return false;
  }
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(*folder + "/");
  ReleaseResource();
  head = std::make_unique<orvelblendshape>(emoji::HeadServices::Of(runtime_));
  if (!head->ParseConfig(root->rawget("blendshape"))) {
    head.reset();
    return false;
  }
  head->ShowModel(false);
  if (!_InitTolmiran()) {
    corelib::LogInfo("Failed to init tolmiran.");
    return false;
  }
  zptInited = false;
  loaded = true;
  return true;
}

bool blendshape::_InitTolmiran() {
  tolmiranTracking = factory_ ? factory_() : nullptr;
  if (tolmiranTracking && tolmiranTracking->Init(emoji::ModuleTrackerFiles())) return true;
  tolmiranTracking.reset();
  return false;
}

bool blendshape::_InitZpt(int w, int h) {
  auto& feed = runtime_.Get<mlservice::ServiceFeed>();
  cnnIris = feed.Create();
  if (!cnnIris) return false;
  cnnIris->SetType(kIrisType);
  if (const std::int64_t answer = cnnIris->Init(w, h); answer != 0) {
    corelib::LogInfo("zpt iris init failed: " + std::to_string(answer));
    return false;
  }
  cnnTongue = feed.Create();
  if (!cnnTongue) return false;
  cnnTongue->SetType(kTongueType);
  if (const std::int64_t answer = cnnTongue->Init(w, h); answer != 0) {
    corelib::LogInfo("zpt tongue init failed: " + std::to_string(answer));
    return false;
  }
  return true;
}

bool blendshape::Positioning() {
  if (!head) return false;
  const detection::FaceList& faces = runtime_.Get<detection_sources::videodecet>().Source().GetFaces();
  auto& posture = runtime_.Get<detection::transposture>();
  posture.Update(faces);
  const detection::PostureList& postures = posture.GetPostures();
  if (postures.empty() || !postures.front()) return false;
  head->SetPosition(*postures.front());
  return true;
}

bool blendshape::_TolmiranTrack() {
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  const detection::FaceList& faces = source.GetFaces();
  if (faces.empty() || !faces.front()) return false;
  const std::optional<detection_sources::FrameSize> size = source.GetVideoSize();
  const tamrixcore::PixelStreamPtr frame = source.GetVideoFrame();
  if (!size || !frame || !tolmiranTracking) return false;
  if (!zptInited) {
    if (!_InitZpt(static_cast<int>(size->x), static_cast<int>(size->y))) {
      cnnIris.reset();
      cnnTongue.reset();
      return false;
    }
    zptInited = true;
  }
  if (!gatherer_.Gather(source, faces, frame, *cnnIris, *cnnTongue, runtime_.Get<host::BridgeModule>()))
    return false;
  const FaceInputs& in = gatherer_.Inputs();
  face::tolmi::FaceTracking& tracker = *tolmiranTracking;
  if (!tracker.Track(frame, in.euler, in.landmarks, in.visibility, in.leftEye, in.rightEye, in.tongue))
    return false;
  TrackedExpression record;
  const std::int64_t n = tracker.GetBlendshapeNumber();
  for (std::int64_t i = 0; i < n; ++i)
    record.blendshapeWeight.insert_or_assign(std::string(tracker.GetBlendshapeName(i)),
                                             tracker.GetBlendshapeWeight(i));
  record.lookAt = tracker.GetLookat();
  record.tongue = tracker.GetTongue();
  tolmiranResult = std::move(record);
  return true;
}

bool blendshape::ReceiveBlendShapeDatas(const TrackedExpression& record) {
  return head && head->ReceiveBlendShapeDatas(record);
}

void blendshape::Update(double frameTime) {
  if (!head) return;
  if (loaded && Positioning() && _TolmiranTrack() && ReceiveBlendShapeDatas(tolmiranResult)) {
    head->Update(frameTime);
    head->ShowModel(true);
  } else {
    head->ShowModel(false);
  }
}

void blendshape::ReleaseResource() {
  if (!head) return;
  head.reset();
  tolmiranTracking.reset();
  cnnIris.reset();
  cnnTongue.reset();
  zptInited = false;
}

}  // namespace glimmora::avatar::heads
