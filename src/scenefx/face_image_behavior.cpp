/*
 * Fits a face model to one recognized head on each update, then moves the node and an attached
 * child to match. _OnUpdate sets up the tracker on first use, GetFaceData collects the recognition
 * results into one record, and the tracker turns that record and the camera's projection into a
 * pose and vertices. Positioning must write the pose before UpdateMesh runs, because the chosen
 * vertex goes through the node's world transform. An update without face data sets needReset_, so
 * tracking starts afresh with the next face. The class set-up also offers two choice members to
 * scripts.
 */
#include "scenefx/face_image_behavior.h"

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::scenefx {
namespace {

using vision::RecognitionComponent;

// Holding the pointer is not enough: the object behind it can be released while the pointer is
// still kept.
template <class C>
bool Alive(const std::shared_ptr<C>& c) {
  return c && !c->isReleased();
}

// Position p (from 1) of a number list, or nothing.
std::optional<float> At(const value::Value& list, std::int64_t p) {
  const value::Table* table = list.tablePointer();
  auto n = table ? table->at(p).asNumber() : std::nullopt;
  return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
}

// Turns a missing or non-numeric position into 0, so a caller that must tell the two apart uses
// At, as the test of position 213 in GetFaceData does.
float At0(const value::Value& list, std::int64_t p) {
  return At(list, p).value_or(0.0f);
}

// A choice member whose accessors are the behaviour's getter and setter.
value::Value ChoiceMember(const value::Values& values, const value::Values& names,
                          std::int64_t (FaceImageBehavior::*get)() const,
                          void (FaceImageBehavior::*set)(std::int64_t)) {
  // Each member gets a choice class of its own for its values and names.
  value::ClassPtr choices = core::Extend(core::types::ScriptTypes().ComboType);
  core::types::SetComboData(choices, values, names);
  value::TablePtr descriptor = core::Construct(choices);
  // The descriptor's protocol: a value the setter cannot take answers false (nothing is changed).
  descriptor->rawset("get", value::Value(core::BindFunction("get", [get](const value::Value& object) {
                       // The behaviour arrives as an argument, as one descriptor serves all
                       // objects of the class. An object of another class gets an empty value.
                       auto self = std::dynamic_pointer_cast<FaceImageBehavior>(object.asTable());
                       return self ? value::Int(((*self).*get)()) : value::Value();
                     })));
  descriptor->rawset(
      "set", value::Value(core::BindFunction(
                 "set", [set](const value::Value& object, const value::Value& given) -> value::Values {
                   auto self = std::dynamic_pointer_cast<FaceImageBehavior>(object.asTable());
                   auto value = given.asInteger();
                   if (!self || !value) return {value::Bool(false)};
                   ((*self).*set)(*value);
                   return {};
                 })));
  return value::Value(descriptor);
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<FaceImageBehavior>(classes, "FaceImageBehavior");
  core::MemberRegister(cls, "headindex",
                       ChoiceMember({value::Int(1), value::Int(2), value::Int(3)},
                                    {value::Value("1"), value::Value("2"), value::Value("3")},
                                    &FaceImageBehavior::GetHeadIndex, &FaceImageBehavior::SetHeadIndex));
  core::MemberRegister(cls, "point",
                       ChoiceMember({value::Int(683), value::Int(315), value::Int(1000), value::Int(407)},
                                    {value::Value("Mouth"), value::Value("Lefteye"), value::Value("Righteye"),
                                     value::Value("Forehead")},
                                    &FaceImageBehavior::GetCombo, &FaceImageBehavior::SetCombo));
  return cls;
}

}  // namespace

void DescribeFaceImageBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FaceImageBehavior>(&MakeClass);
}

const value::ClassPtr& FaceImageBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<FaceImageBehavior>();
}

std::shared_ptr<FaceImageBehavior> FaceImageBehavior::Make(const value::ClassTable& classes,
                                                           const tamrixcore::NodePtr& node) {
  auto self = core::ConstructAs<FaceImageBehavior>(Class(classes));
  if (!self) return nullptr;
  // Must come before TakeMainCamera, which finds the scene through this entry; the other way round
  // the camera would stay null until Init looks again.
  self->rawset("Node", value::Value(node));
  self->TakeMainCamera();
  return self;
}

void FaceImageBehavior::TakeMainCamera() {
  // A camera once found is kept. While the scene has none, camera_ stays null and each call tries
  // again.
  if (camera_) return;
  const tamrixcore::NodePtr node = GetNode();
  const tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  camera_ = scene ? scene->GetMainCamera() : nullptr;
}

void RegisterFaceImageBehaviorFile(value::ClassTable& classes) {
  DescribeFaceImageBehaviorClass(classes);
  core::RegisterBehaviorClassFile<FaceImageBehavior>(kFaceImageBehaviorPath, classes);
}

tamrixcore::NodePtr FaceImageBehavior::GetNode() const {
  // The node is read from the script table each time, so a new "Node" entry takes effect at the
  // next call. A released node counts as none.
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return Alive(node) ? node : nullptr;
}

namespace {

// The node's component of that type, looked up once and kept; the message is logged on every call
// while the node has none.
template <class C>
std::shared_ptr<C> Kept(std::shared_ptr<C>& kept, const tamrixcore::NodePtr& node,
                        tamrixcore::ComponentType type, const char* missing) {
  // A kept component that has since been released fails this test and is looked up again.
  if (Alive(kept)) return kept;
  kept = node ? node->GetComponentAs<C>(type) : nullptr;
  if (!kept) core::LOG(missing);
  return kept;
}

}  // namespace

std::shared_ptr<RecognitionComponent> FaceImageBehavior::GetRecongnition() {
  return Kept(recognition_, GetNode(), vision::CT_CV_RECOGNITION,
              "[Bilinear]: WE HAVE NO RECOGNITION COMPOENENT!");
}

void FaceImageBehavior::SetRecongnition(const std::shared_ptr<RecognitionComponent>& component) {
  core::LOG("[Bilinear]: SET REC");
  // Replaces the kept component; after a null, the next GetRecongnition searches the node again.
  recognition_ = component;
}

std::shared_ptr<tamrixcore::TransformComponent> FaceImageBehavior::GetTransform() {
  return Kept(transform_, GetNode(), tamrixcore::CT_TRANSFORM,
              "[Bilinear]: WE HAVE NO TRANSFORM COMPOENENT!");
}

std::shared_ptr<tamrixcore::RenderComponent> FaceImageBehavior::GetRender() {
  return Kept(render_, GetNode(), tamrixcore::CT_RENDER, "[Bilinear]: WE HAVE NO RENDER COMPOENENT!");
}

std::shared_ptr<tamrixcore::TransformComponent> FaceImageBehavior::GetAttach() {
  if (Alive(attach_)) return attach_;
  attach_ = nullptr;
  if (tamrixcore::NodePtr node = GetNode()) {
    // The loop does not stop at a match, so of several children named "image" that have a render
    // component the last one with a transform is taken.
    for (const tamrixcore::NodePtr& child : node->GetChildrens()) {
      if (child->GetName() != "image" || !child->HaveComponent(tamrixcore::CT_RENDER)) continue;
      if (auto t = child->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM))
        attach_ = t;
    }
  }
  if (!attach_) core::LOG("[Bilinear]: WE HAVE NO ATTACH!");
  return attach_;
}

void FaceImageBehavior::SetAttach(const std::shared_ptr<tamrixcore::TransformComponent>& transform) {
  core::LOG("[Bilinear]: SET ATTACH");
  attach_ = transform;
}

std::optional<maths::vector2> FaceImageBehavior::GetResolution() const {
  if (!camera_) return std::nullopt;
  return camera_->GetCameraResolution();
}

bool FaceImageBehavior::Init() {
  TakeMainCamera();
  if (!camera_) return false;
  const maths::vector2 size = camera_->GetCameraResolution();
  // Each attempt starts with a new tracker. After a failure isInited_ stays false, so _OnUpdate
  // tries again at the next update; after a success this is not run again.
  tracker_ = std::make_unique<detection::BilinearTracking>();
  if (tracker_->Init(static_cast<int>(size.x), static_cast<int>(size.y), true, kBilinearConfigFile,
                     kBilinearModelFile, kBilinearGlobalFile, kBilinearRigidPriorFile)) {
    tracker_->EnableDynamicUser(true, false);
    core::LOG("[Bilinear]: INIT DONE");
    isInited_ = true;
    return true;
  }
  isInited_ = false;
  core::ERROR("[Bilinear]: fail to init bilinear tracking.");
  return false;
}

// Goes from the results to the list of that kind and then to the head at headIndex_, counted from
// 1. A gap at any level gives an empty value. It reads recognition_ as it stands, so GetFaceData
// calls GetRecongnition first.
value::Value FaceImageBehavior::FaceEntry(std::int64_t kind) const {
  const value::Value results = recognition_ ? recognition_->GetResult() : value::Value();
  const value::Table* table = results.tablePointer();
  const value::Value faces = table ? table->rawget(value::Int(kind)) : value::Value();
  const value::Table* list = faces.tablePointer();
  const value::Value entry = list ? list->at(headIndex_) : value::Value();
  return entry.isTable() ? entry : value::Value();
}

std::optional<FaceData> FaceImageBehavior::GetFaceData() {
  if (!GetRecongnition()) {
    core::LOG("[Bilinear]: NO REC");
    return std::nullopt;
  }
  const value::Value results = recognition_->GetResult();
  const value::Table* table = results.tablePointer();
  if (!table || table->rawget(value::Int(RecognitionComponent::cvFace)).isAbsent()) {
    core::LOG("[Bilinear]: NO RESULT");
    return std::nullopt;
  }
  const value::Value face = FaceEntry(RecognitionComponent::cvFace);
  if (face.isAbsent()) return std::nullopt;
  FaceData data;
  // All 480 slots start at -1. The basic face fills positions 1 to 212, and the rest keep -1
  // unless advanced landmarks are found.
  data.landmarks.assign(480, -1.0f);
  for (std::int64_t p = 1; p <= 212; ++p) data.landmarks[p - 1] = At0(face, p);
  const value::Value advanced = FaceEntry(RecognitionComponent::cvAdvancedLandmark);
  // Position 213 stands for the whole advanced block: if it is missing or negative, none of
  // positions 213 to 480 are copied and useAdv is not set.
  if (auto first = At(advanced, 213); first && *first >= 0.0f) {
    for (std::int64_t p = 213; p <= 480; ++p) data.landmarks[p - 1] = At0(advanced, p);
    data.useAdv = true;
  }
  // Takes every second number: k = 1 reads position 223, k = 2 reads 225 and k = 106 reads 433.
  for (std::int64_t k = 1; k <= 106; ++k) data.visibility.push_back(At0(face, 2 * (k + 111) - 1));
  data.euler = {At0(face, 217), At0(face, 219), At0(face, 221)};
  data.tongue = At0(FaceEntry(RecognitionComponent::cvTongueDetection), 1);
  const value::Value iris = FaceEntry(RecognitionComponent::cvIrisDetection);
  if (!iris.isAbsent()) {
    data.leftEye = {At0(iris, 39), At0(iris, 40)};
    data.rightEye = {At0(iris, 79), At0(iris, 80)};
  }
  // An eye at exactly (0, 0) counts as not found, which is also what At0 gives for missing
  // numbers. Each eye then falls back on its own to the basic face's positions, 209 and 210 or 211
  // and 212.
  if (data.leftEye == maths::vector2(0.0f)) data.leftEye = {At0(face, 209), At0(face, 210)};
  if (data.rightEye == maths::vector2(0.0f)) data.rightEye = {At0(face, 211), At0(face, 212)};
  return data;
}

bool FaceImageBehavior::Positioning() {
  auto translation = tracker_ ? tracker_->GetTranslation() : std::nullopt;
  auto rotation = tracker_ ? tracker_->GetRotation() : std::nullopt;
  // Both values must be there before the node is touched, so a failure never leaves a new position
  // with an old rotation.
  if (!translation || !rotation) return false;
  if (tamrixcore::NodePtr node = GetNode()) {
    if (auto transform = node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)) {
      transform->SetLocalPosition(*translation);
      transform->SetLocalRotation(rotation->ToQuaternion());
    }
  }
  // A missing node or transform still counts as success; only a missing pose is a failure.
  return true;
}

void FaceImageBehavior::UpdateMesh(const std::vector<float>& vertices) {
  tamrixcore::NodePtr node = GetNode();
  auto transform =
      node ? node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  const float scale = tracker_ ? tracker_->GetScale() : 1.0f;
  std::optional<maths::vector3> world;
  const auto count = static_cast<std::int64_t>(vertices.size() / 3);
  // point_ counts vertices from 1, and count holds whole triples only, so the three reads below
  // stay inside the list. Outside that range no world position results and the attached child
  // stays where it is.
  if (transform && point_ >= 1 && point_ <= count) {
    // Three floats per vertex: a point_ of 683 starts at float 682 * 3 = 2046.
    const std::size_t i = static_cast<std::size_t>(point_ - 1) * 3;
    // The scale is multiplied in by hand because Positioning writes only position and rotation to
    // the transform. The 1 in the fourth place lets the matrix add its translation.
    const maths::vector4 local(vertices[i] * scale, vertices[i + 1] * scale, vertices[i + 2] * scale, 1.0f);
    world = maths::vector3(transform->GetWorldTransform() * local);
  }
  if (auto attach = GetAttach(); attach && world) attach->SetWorldPosition(*world);
}

// Needs both camera_ and tracker_, which _OnUpdate makes sure of. A refused matrix is only logged,
// and tracking goes on.
void FaceImageBehavior::SetProjection() {
  const maths::vector2 size = camera_->GetCameraResolution();
  const bool taken =
      tracker_->SetProjMat(static_cast<int>(size.x), static_cast<int>(size.y), camera_->GetProject());
  if (!taken) core::LOG("[Bilinear]: Use default projection matrix of Bilinear Model.");
}

void FaceImageBehavior::_OnUpdate(double /*timespan*/) {
  if (!isInited_ && !Init()) return;
  std::optional<FaceData> data = GetFaceData();
  if (!data) {
    core::ERROR("[Bilinear]: fail to get face data.");
    // The reset waits for the next update that has a face, so a gap of any length costs one Reset,
    // made before Track sees the new data.
    needReset_ = true;
    return;
  }
  if (!camera_) return;
  if (needReset_) {
    tracker_->Reset();
    needReset_ = false;
  }
  SetProjection();
  // On a failed track the node and the attached child keep their last place. needReset_ is not
  // set, so the next update goes on without a Reset.
  if (!tracker_->Track(data->useAdv, data->euler, data->landmarks, data->visibility, data->leftEye,
                       data->rightEye, data->tongue)) {
    core::ERROR("[Bilinear]: fail to track.");
    return;
  }
  if (!Positioning()) {
    core::ERROR("[Bilinear]: fail to set mesh location.");
    return;
  }
  UpdateMesh(tracker_->GetTrackingVertices());
}

}  // namespace glimmora::scenefx
