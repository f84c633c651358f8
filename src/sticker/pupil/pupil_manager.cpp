/*
 * Matches detected irises to pairs of eye animations, one pair a person. Initialize registers the
 * judge with the detector, LoadConfig makes the pairs and switches detection on, Update splits the
 * flat point array among them, and ReleaseResource undoes the load. isInitialized gates Update, so
 * frames before a successful load or after a release do nothing.
 */
#include "sticker/pupil/pupil_manager.h"

#include <algorithm>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/ml/results.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "runtime/runtime.h"
#include "sticker/pupil/pupil_defined.h"

namespace glimmora::sticker {

namespace {

constexpr std::int64_t kIris = detection_defined::detectType::IrisDetection;

IrisPoints Slice(const IrisPoints& points, std::size_t first, std::size_t count) {
  return IrisPoints(points.begin() + static_cast<std::ptrdiff_t>(first),
                    points.begin() + static_cast<std::ptrdiff_t>(first + count));
}

}  // namespace

// The judge captures this, so the manager must stay at one address; its copy operations are
// deleted.
pupilmanager::pupilmanager(runtime::Runtime& runtime) : runtime_(runtime) {
  judge_ = value::MakeFunction("pupilmanager:NeedIrisDetect", [this](const value::Values&) {
    return value::Values{value::Bool(NeedIrisDetect())};
  });
}

void pupilmanager::Initialize(std::shared_ptr<render::CameraNode> camera) {
  maincamera = std::move(camera);
  pupils.clear();
  isInitialized = false;
  runtime_.Get<detection::faceseg>().RegisterSegJudgeFunc(kIris, value::Value(judgeOwner_), judge_);
}

bool pupilmanager::LoadConfig(const std::string& path) {
  // The pairs are made before the file is read, so they exist, hidden, even when it has no pupil
  // entry.
  for (int i = 0; i < pupildefined::pupil_max_people; ++i)
    pupils.push_back(std::make_unique<pupil>(runtime_, maincamera));
  const value::Value config = runtime_.Get<core::OrvelJson>().LoadJsonFile(path);
  value::TablePtr table = config.asTable();
  const value::Value description = table ? table->rawget("pupil") : value::Value();
  if (description.isNil()) return true;
  const std::size_t slash = path.rfind('/');
  // Frame patterns are resolved beside the configuration: "a/b/c.json" gives "a/b", and a bare
  // "c.json" gives ".".
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  bool result = true;
  for (const auto& pair : pupils) result = pair->ParseConfig(description, folder);
  if (result) {
    isInitialized = true;
    runtime_.Get<detection::faceseg>().SetSegMark(kIris, true);
    core::LOG("isInitialized IS TRUE");
  }
  return result;
}

void pupilmanager::Update(double frameTime) {
  if (!isInitialized) return;
  core::LOG("isInitialized IS TRUE");
  const std::optional<detection::KeypointAnswer> answer =
      runtime_.Get<detection::faceseg>().GetSegKeypointArray(kIris);
  if (!answer || !answer->points) {
    core::LOG("Iris detect result is null");
    return;
  }
  const IrisPoints& points = *answer->points;
  // Integer division drops an incomplete group: 85 points make 2 persons, so the third pair is
  // hidden and the last 5 points go unused.
  const std::size_t persons = points.size() / detection::kIrisPointsPerPerson;
  for (std::size_t i = persons; i < pupils.size(); ++i) pupils[i]->SetShow(false);
  for (std::size_t i = 0; i < std::min(persons, pupils.size()); ++i) {
    pupil& pair = *pupils[i];
    pair.SetShow(true);
    // For the second person (i = 1) first is 40: the left eye takes points 40 to 59, the right 60
    // to 79.
    const std::size_t first = i * detection::kIrisPointsPerPerson;
    pair.Update(frameTime, Slice(points, first, detection::kIrisPointsPerEye),
                Slice(points, first + detection::kIrisPointsPerEye, detection::kIrisPointsPerEye));
  }
}

void pupilmanager::ReleaseResource() {
  // Destroy must come before the clear: PupilRender declares no destructor that takes its node out
  // of the scene.
  for (const auto& pair : pupils) pair->Destroy();
  pupils.clear();
  isInitialized = false;
  runtime_.Get<detection::faceseg>().SetSegMark(kIris, false);
}

}  // namespace glimmora::sticker
