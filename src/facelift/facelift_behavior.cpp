/*
 * Connects the face lift driver to an editor object whose settings live in table fields: the
 * fields are filled from the driver's parameters, and the On... methods pass edits back to it.
 * Waking finds the background node, and the first update that has both a camera and a recognition
 * component runs Init, which obtains the editor quad. Later updates hand the driver live landmarks
 * with the captured texture or, for a still picture, only ask it to refresh. SetImage supplies the
 * still picture, with landmarks read from a JSON file. The inited_ flag holds back several driver
 * calls until Init has run.
 */
#include "facelift/facelift_behavior.h"

#include <array>
#include <cmath>

#include "beauty/detection_feed.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "facelift/editor_keys.h"
#include "facelift/facelift_kolv.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

using vision::RecognitionComponent;

// The finished list holds the 106 face points at indices 0 to 105 and the 23 forehead points at
// 106 to 128. A list of n points has 2n numbers, so the minimum lengths are 212 and 46.
constexpr std::size_t kFacePoints = 106, kForeheadPoints = 23;
// The advanced list's points (after its 106 face points) that take the places of face points 85 to 104.
constexpr std::array<int, 20> kAdvancedMouth{71,  74,  77, 79, 81, 84, 87,  131, 129, 127,
                                             125, 123, 88, 93, 96, 99, 104, 115, 112, 109};

// Turns a released handle into null, so callers need one null test to cover both a reference that
// was not set and an object that has been released.
template <class T>
std::shared_ptr<T> Alive(std::shared_ptr<T> handle) {
  return handle && !handle->isReleased() ? handle : nullptr;
}

// The pointer is borrowed from the outer table and is null when the entry is absent or not a
// table. The caller must keep the outermost value alive while using it, as GetLandmarks does with
// `results`.
const value::Table* Entry(const value::Table& table, std::int64_t key) {
  return table.rawget(key).tablePointer();
}

// The first person's number list of one result type, or null.
const value::Table* FirstPerson(const value::Table& results, std::int64_t type) {
  const value::Table* people = Entry(results, type);
  return people ? Entry(*people, 1) : nullptr;
}

// A missing or non-numeric entry reads as 0, which cannot be told from a real 0. Callers that need
// certainty check the length or the entries first.
double NumberAt(const value::Table& list, std::int64_t position) {
  return list.rawget(position).asNumber().value_or(0.0);
}

// Point k (from 1) of a flat list of x, y numbers.
Point PointAt(const value::Table& list, std::int64_t k) {
  // Positions count from 1: point 1 is numbers 1 and 2, point 107 is numbers 213 and 214.
  return Point(static_cast<float>(NumberAt(list, 2 * k - 1)), static_cast<float>(NumberAt(list, 2 * k)));
}

// Signed, so that it compares directly with the signed positions used as table keys.
std::int64_t Length(const value::Table& list) {
  return static_cast<std::int64_t>(list.length());
}

}  // namespace

// Only keeps the reference; the fields are filled by Construct, which the class's "new" calls on
// the finished object.
FaceliftBehavior::FaceliftBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

// The fields are written with rawset and not through the member setters, so constructing an object
// neither loads a picture nor switches anything in the driver.
void FaceliftBehavior::Construct() {
  readParams();
  inited_ = false;
  rawset("EnableFaceLift", value::Int(1));
  rawset("Image", value::Value(std::string()));
  rawset("Video_Image", value::Int(1));
}

kolv::FaceliftOptimize& FaceliftBehavior::Driver() const {
  return runtime_.Get<kolv::FaceliftOptimize>();
}

// Reads a field whether it was stored as a boolean or a number: true gives 1 and false 0. The
// fallback is used for an absent field or one that is neither.
double FaceliftBehavior::Number(std::string_view field, double otherwise) const {
  const value::Value v = rawget(field);
  if (const std::optional<bool> b = v.asBoolean()) return *b ? 1.0 : 0.0;
  return v.asNumber().value_or(otherwise);
}

void FaceliftBehavior::readParams() {
  core::LOG("FaceliftBehavior:readParams start");
  // `record` and the tables below it point into this value, so it has to stay in scope for the
  // whole method.
  const value::Value params = Driver().GetParams();
  const value::Table* record = params.tablePointer();
  if (record) {
    // A fall-off missing from the parameters leaves its field as it was. Only the first name
    // differs between the two sides: FallOff is stored as Fall_Off.
    for (const auto& [member, field] :
         std::array<std::pair<const char*, const char*>, 3>{{{"Fall_Off", "FallOff"},
                                                             {"OutercanthusFallOff", "OutercanthusFallOff"},
                                                             {"EyescaleFallOff", "EyescaleFallOff"}}})
      if (const std::optional<double> v = record->rawget(field).asNumber()) rawset(member, value::Num(*v));
    // The pair is split over two fields: {0.3, 0.6} gives FaceFallOff_1 = 0.3 and FaceFallOff_2 =
    // 0.6. Once the table exists both fields are written, and a missing element becomes 0.
    if (const value::Table* faceFallOff = record->rawget("FaceFallOff").tablePointer()) {
      rawset("FaceFallOff_1", value::Num(NumberAt(*faceFallOff, 1)));
      rawset("FaceFallOff_2", value::Num(NumberAt(*faceFallOff, 2)));
    }
  }
  for (const editor::EditorKey& key : editor::EditorKeys()) {
    core::LOG("index: " + std::to_string(key.index) + ", key: " + key.name);
    for (const editor::KeyMember& member : key.members)
      rawset(member.name, value::Num(editor::ValueIn(params, member.source)));
    if (key.name.starts_with("HairLine_")) {
      const std::string x = key.name + "_X";
      core::LOG("VAR KEY " + x + " : " + value::NumberText(Number(x, 0.0)));
    }
  }
  core::LOG("FaceliftBehavior:readParams end");
}

// Changes the fields only; the driver is not told. The "_coef" suffix must match the names that
// RegisterEditorLibrarySwitch registers and Init reads back.
void FaceliftBehavior::initLibraryControlUICoef(bool on) {
  for (const editor::Library& lib : editor::Libraries()) {
    rawset(lib.name, value::Bool(on));
    rawset(std::string(lib.name) + "_coef", value::Num(1.0));
  }
}

// `key_index` and `attribute` are the ones MakeClass bound to the edited member. Unlike the
// library switch, this has no inited_ test here and goes straight to the driver.
void FaceliftBehavior::ChangeValue(int key_index, const std::string& attribute, double value) {
  Driver().UpdateParaValue(key_index, attribute, value);
}

void FaceliftBehavior::OnEnableFaceLift(double value) {
  // Before Init (a saved scene's value, or a choice made before the camera and the recognition were
  // set) the driver is left alone: the preview changes only when the author opens it.
  if (inited_) Driver().UpdateCoeff(value);
}

// Before Init a choice stays in the field only, and Init itself starts with every library switched
// off in the driver.
void FaceliftBehavior::OnLibrarySwitch(std::string_view lib, bool on) {
  if (inited_) Driver()._Switch(lib, on);
}

// Passed on even before Init; Init sends the stored coefficient again after the quad's set-up.
void FaceliftBehavior::OnLibraryCoef(std::string_view lib, double coef) {
  Driver()._SetTempCoef(lib, coef);
}

// The reference fields are looked up on each call and not cached, so a node, camera or recognition
// component that is replaced or released is noticed at the next use.
std::shared_ptr<tamrixcore::Node> FaceliftBehavior::HostNode() const {
  return Alive(rawget("Node").asHandleOf<tamrixcore::Node>());
}

std::shared_ptr<tamrixcore::CameraComponent> FaceliftBehavior::Camera() const {
  return Alive(rawget("Camera").asHandleOf<tamrixcore::CameraComponent>());
}

// _OnUpdate and GetLandmarks both obtain the component here, so a detector is in place before the
// first result is read. Once it has one, further calls leave it alone.
std::shared_ptr<RecognitionComponent> FaceliftBehavior::Recognition() const {
  auto recognition = Alive(rawget("Recognition").asHandleOf<RecognitionComponent>());
  // A component of a bundle detects on the runtime's detection input unless the host feeds it.
  if (recognition && !recognition->HostFed() && !recognition->HasDetector())
    recognition->SetDetector(beauty::DetectionFeed(runtime_));
  return recognition;
}

void FaceliftBehavior::_OnAwake() {
  core::LOG("behavior onawake used!");
  // Runs again after Construct, so the parameter fields take the driver's values as of now,
  // replacing what was stored in them since construction.
  readParams();
  initLibraryControlUICoef(false);
  const std::shared_ptr<tamrixcore::Node> host = HostNode();
  // Both background handles may end up null: without bg_node SwitchVideo does nothing, and without
  // bg_render SetImage does nothing.
  bg_node = host ? Alive(host->GetNodeByName("bg")) : nullptr;
  bg_render =
      bg_node ? Alive(bg_node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)) : nullptr;
  // Comes last because it uses the two handles found above. As inited_ is still false, a still
  // picture is only put on the background here; its landmarks reach the driver at the first
  // update.
  SwitchVideo();
}

void FaceliftBehavior::Init() {
  core::LOG("behavior init used!");
  const std::shared_ptr<tamrixcore::CameraComponent> camera = Camera();
  if (!camera) return;
  const maths::vector2 resolution = camera->GetCameraResolution();
  // Height over width: 1280 x 720 gives 0.5625. A width of 0 falls back to 1 and avoids the
  // division.
  const float ratio = resolution.x > 0.0f ? resolution.y / resolution.x : 1.0f;
  kolv::FaceliftOptimize& driver = Driver();
  // Has to precede the loop below, because this set-up resets the temporary strengths the loop
  // restores.
  quad_ = driver.EditorInitialize(*camera, ratio);
  for (const editor::Library& lib : editor::Libraries()) {
    driver._Switch(lib.name, false);
    // The quad's set-up restarts every temporary strength at 1: the members' values count.
    driver._SetTempCoef(lib.name, Number(std::string(lib.name) + "_coef", 1.0));
  }
  const std::shared_ptr<tamrixcore::Node> host = HostNode();
  // Puts the quad's node on the host's layer and under the host in the node tree. It is skipped
  // when either one is missing.
  if (host && quad_ && quad_->GetNode()) {
    quad_->GetNode()->SetLayer(host->Layer());
    host->AttachNode(quad_->GetNode());
  }
}

void FaceliftBehavior::_OnUpdate(double /*def*/) {
  const std::shared_ptr<tamrixcore::CameraComponent> camera = Camera();
  // Until both references are set nothing is initialised or drawn, and the test is repeated at
  // each update, so they may be assigned later.
  if (!camera || !Recognition()) return;
  if (!inited_) {
    Init();
    // Set before SetImage is called, since SetImage passes landmarks to the driver only when this
    // flag is true.
    inited_ = true;
    // The test image shown before the quad existed reaches it now.
    if (Number("Video_Image", 1) != 1) SetImage();
  }
  kolv::FaceliftOptimize& driver = Driver();
  // 1 means live video; any other number takes the still picture branch, where SetImage has
  // already delivered the landmarks.
  if (Number("Video_Image", 1) == 1) {
    const std::optional<Landmarks> landmarks = GetLandmarks();
    // Created at the first video update and then reused for later ones.
    if (!capture_) capture_ = beauty::CaptureTexture();
    // The landmarks are pixels of the recognition's input, which may differ from the camera's
    // resolution (a host that detects on a smaller picture).
    const std::shared_ptr<RecognitionComponent> recognition = Recognition();
    const maths::vector2 size =
        recognition && recognition->DetectSize() ? *recognition->DetectSize() : camera->GetCameraResolution();
    // Without a detected face the driver still gets its update, with an empty list and no angles.
    driver.EditorUpdate(landmarks ? landmarks->points : LandmarkList{},
                        landmarks ? std::optional<maths::vector3>(landmarks->angles) : std::nullopt, capture_,
                        size);
  } else {
    driver.EditorImageUpdate();
  }
}

std::optional<FaceliftBehavior::Landmarks> FaceliftBehavior::GetLandmarks() {
  const std::shared_ptr<RecognitionComponent> recognition = Recognition();
  const value::Value results = recognition ? recognition->GetResult() : value::Value();
  const value::Table* table = results.tablePointer();
  // Both result types are required, since the list is built from face and forehead points
  // together. Results that are present but hold no first person return nothing without a log line.
  if (!table || !Entry(*table, RecognitionComponent::cvFace) ||
      !Entry(*table, RecognitionComponent::cvForeheadDetection)) {
    core::LOG("NO LANDMARK RESULT");
    return std::nullopt;
  }
  const value::Table* face = FirstPerson(*table, RecognitionComponent::cvFace);
  const value::Table* forehead = FirstPerson(*table, RecognitionComponent::cvForeheadDetection);
  if (!face || !forehead) return std::nullopt;
  // Needs 212 face numbers and 46 forehead numbers. The angles lie beyond that, at 217 to 221, so
  // a face list that ends earlier passes and its missing angles read as 0.
  if (Length(*face) < 2 * static_cast<std::int64_t>(kFacePoints) ||
      Length(*forehead) < 2 * static_cast<std::int64_t>(kForeheadPoints)) {
    core::ERROR("FaceliftBehavior: the first face's landmark lists are incomplete");
    return std::nullopt;
  }
  Landmarks landmarks;
  for (std::int64_t k = 1; k <= static_cast<std::int64_t>(kFacePoints); ++k)
    landmarks.points.push_back(PointAt(*face, k));
  const value::Table* advanced = FirstPerson(*table, RecognitionComponent::cvAdvancedLandmark);
  constexpr std::int64_t kAdvancedLength = 2 * (106 + 134);
  // The finer mouth points are used only if the list has all 480 numbers and its point 107 has no
  // negative x; otherwise the basic ones stay. For i = 0 the entry 71 selects advanced point 177
  // (numbers 353 and 354), which replaces index 84, face point 85.
  if (advanced && Length(*advanced) >= kAdvancedLength && PointAt(*advanced, 107).x >= 0.0f)
    for (std::size_t i = 0; i < kAdvancedMouth.size(); ++i)
      landmarks.points[84 + i] = PointAt(*advanced, 106 + kAdvancedMouth[i]);
  // Appended after the mouth replacement, which writes to fixed indices 84 to 103 and so needs the
  // face points in place first.
  for (std::int64_t k = 1; k <= static_cast<std::int64_t>(kForeheadPoints); ++k)
    landmarks.points.push_back(PointAt(*forehead, k));
  // Pitch, yaw and roll are the first numbers of points 109, 110 and 111.
  landmarks.angles =
      maths::vector3(static_cast<float>(NumberAt(*face, 217)), static_cast<float>(NumberAt(*face, 221)),
                     static_cast<float>(NumberAt(*face, 219)));
  return landmarks;
}

std::optional<FaceliftBehavior::Landmarks> FaceliftBehavior::ImageLandmarks(const std::string& image) const {
  const std::size_t dot = image.rfind('.');
  const std::size_t slash = image.find_last_of("/:");
  // The last dot must belong to the file name: "comm:a/pic.png" becomes "comm:a/pic.json", while
  // in "a.b/pic" the dot lies before the slash and the path is refused.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    core::ERROR("FaceliftBehavior: the image " + image + " has no extension, so no landmark file");
    return std::nullopt;
  }
  const std::string file = image.substr(0, dot) + ".json";
  // The table pointers below borrow from `document`, which therefore stays alive to the end of the
  // method.
  const value::Value document = runtime_.Get<core::OrvelJson>().LaodJsonFile(file);
  const value::Table* root = document.tablePointer();
  const value::Table* value0 = root ? root->rawget("value0").tablePointer() : nullptr;
  const value::Table* points = value0 ? value0->rawget("feature_points").tablePointer() : nullptr;
  const value::Table* angles = value0 ? value0->rawget("pitch_yaw_roll").tablePointer() : nullptr;
  if (!points || !angles || Length(*angles) < 3) {
    core::ERROR("FaceliftBehavior: the landmark file " + file +
                " lacks value0 with feature_points and pitch_yaw_roll");
    return std::nullopt;
  }
  // A face is 106 points of two finite numbers each, and three finite angles: a shorter list, or one
  // of texts, is no face.
  if (Length(*points) < 2 * static_cast<std::int64_t>(kFacePoints)) {
    core::ERROR("FaceliftBehavior: the landmark file " + file + " holds " +
                std::to_string(Length(*points) / 2) + " points, a face has " + std::to_string(kFacePoints));
    return std::nullopt;
  }
  // Each number is checked here because NumberAt would quietly turn a bad entry into a point at 0.
  for (std::int64_t i = 1; i <= Length(*points); ++i)
    if (const std::optional<double> n = points->rawget(i).asNumber(); !n || !std::isfinite(*n)) {
      core::ERROR("FaceliftBehavior: the landmark file " + file + ": feature point number " +
                  std::to_string(i) + " is not a finite number");
      return std::nullopt;
    }
  for (std::int64_t i = 1; i <= 3; ++i)
    if (const std::optional<double> n = angles->rawget(i).asNumber(); !n || !std::isfinite(*n)) {
      core::ERROR("FaceliftBehavior: the landmark file " + file + ": angle " + std::to_string(i) +
                  " of pitch_yaw_roll is not a finite number");
      return std::nullopt;
    }
  Landmarks landmarks;
  // Points beyond the 106th are kept too. An odd last number is dropped: 213 numbers give 106
  // points.
  for (std::int64_t k = 1; 2 * k <= Length(*points); ++k) landmarks.points.push_back(PointAt(*points, k));
  // The file's order is pitch, yaw, roll, while Landmarks holds pitch, roll, yaw, so entries 2 and
  // 3 change places.
  landmarks.angles =
      maths::vector3(static_cast<float>(NumberAt(*angles, 1)), static_cast<float>(NumberAt(*angles, 3)),
                     static_cast<float>(NumberAt(*angles, 2)));
  return landmarks;
}

void FaceliftBehavior::SetImage() {
  // Kept in a local because `image` points into it.
  const value::Value imageValue = rawget("Image");
  const std::string* image = imageValue.asString();
  if (!bg_render || !image || image->empty()) return;
  const std::string resolved = runtime_.Get<corelib::IFileSystem>().PathAssembly(*image).value_or(*image);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, resolved));
  texture->SetKeepSource(true);
  // The texture's size is read further down in this same call, hence the synchronous job.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  // The picture appears on the background even when its landmark file turns out to be unusable;
  // only the face quad is hidden then.
  bg_render->SetParameter(render::UniformSlot("_MainTex"), value::Value(texture));
  const std::optional<Landmarks> landmarks = ImageLandmarks(*image);
  if (!landmarks) {
    if (quad_) quad_->SetShow(false);
    return;
  }
  // Before Init the driver's quad is not this behaviour's yet; Init shows the image again.
  if (inited_) Driver().EditorUpdate(landmarks->points, landmarks->angles, texture, texture->GetSize());
}

void FaceliftBehavior::SwitchVideo() {
  if (!bg_node) return;
  // Video hides the still background node; the other mode shows it and reloads the picture if a
  // path is set.
  if (Number("Video_Image", 1) == 1) {
    bg_node->SetActive(false);
    return;
  }
  bg_node->SetActive(true);
  const value::Value image = rawget("Image");
  if (image.asString() && !image.asString()->empty()) SetImage();
}

}  // namespace glimmora::facelift
