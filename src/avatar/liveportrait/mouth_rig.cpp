/*
 * Loads the three mouth models, seeds the face library's rig with their bind boxes, and writes the
 * rig's matrices into the shader parameters of the mesh nodes. Projection and lighting are written
 * once per build, while the two model-view parameters are rewritten on each update. The mesh table
 * and the rig are the shared state: both are filled by Initialize, and the other methods skip
 * whichever is absent.
 */
#include "avatar/liveportrait/mouth_rig.h"

#include <array>
#include <string_view>

#include "avatar/liveportrait/defined.h"
#include "core/logging.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::liveportrait {
namespace {

constexpr std::string_view kLowerTeeth = "lowerteeth", kUpperTeeth = "upperteeth", kTongue = "tongue";
// The same twelve names that SetShaderParams writes; keep the two in step.
constexpr std::array<std::string_view, 12> kSlots = {
    "PROJECTION", "MODELVIEW", "INVMODELVIEW", "ENABLETEXTURE", "ENABLENORMAL", "AMBIENT",
    "SPECULAR",   "EMISSION",  "DIFFUSE",      "SHININESS",     "LIGHTPOSN",    "LIGHTCOLOR"};

int Slot(std::string_view name) {
  return render::UniformSlot(name);
}

tamrixcore::BoundingBox BoxOf(const std::shared_ptr<render::ModelNode>& model) {
  return model ? model->GetBindBox() : tamrixcore::BoundingBox{};
}

}  // namespace

maths::vector3 TeethCenter(const tamrixcore::BoundingBox& lower, const tamrixcore::BoundingBox& upper) {
  // Not the average of the two centres: with lower y from -3 to 1 and upper y from 0 to 5, the
  // result is (-3 + 5) * 0.5 = 1, where averaging the centres would give 0.75.
  return (glm::min(lower.min, upper.min) + glm::max(lower.max, upper.max)) * 0.5f;
}

maths::vector3 TonguePivot(const tamrixcore::BoundingBox& tongue) {
  return {(tongue.min.x + tongue.max.x) * 0.5f, (tongue.min.y + tongue.max.y) * 0.5f, tongue.min.z};
}

maths::Matrix44 MouthProjection(float width, float height) {
  // Maps pixels to clip space: for width 720, x = 0 gives -1 and x = 720 gives 720 * 2 / 720 - 1 =
  // 1. Depth from -2000 to 2000 lands on 1 to -1. Width and height must not be zero, since both
  // are divisors.
  return maths::Matrix44(maths::vector4(2.0f / width, 0, 0, 0), maths::vector4(0, 2.0f / height, 0, 0),
                         maths::vector4(0, 0, -2.0f / 4000.0f, 0), maths::vector4(-1, -1, 0, 1));
}

void mouthrig::Initialize(const std::string& lowerteeth, const std::string& upperteeth,
                          const std::string& tongue) {
  runtime::RuntimeScope scope(runtime_);
  mouth_model = std::make_shared<face::tolmi::MouthRig>();
  // This only drops the pointers; Clear also calls Destroy on each model, so it has to run first
  // on a rebuild.
  mesh.clear();
  for (std::string_view name : kSlots) Slot(name);
  const std::string material(defined::kMouthMaterial);
  for (const auto& [key, folder] : {std::pair{kLowerTeeth, &lowerteeth}, std::pair{kUpperTeeth, &upperteeth},
                                    std::pair{kTongue, &tongue}}) {
    auto model = std::make_shared<render::ModelNode>();
    // A failed load does not stop the loop: the model is still stored, and its box still goes into
    // the rig's Init.
    if (!model->CreateResource(*folder, material))
      core::ERROR("liveportrait: the mouth model " + *folder + " did not load");
    mesh[std::string(key)] = std::move(model);
  }
  // Must follow the loop, because the boxes come from the loaded models.
  mouth_model->Init(TeethCenter(BoxOf(mesh[std::string(kLowerTeeth)]), BoxOf(mesh[std::string(kUpperTeeth)])),
                    TonguePivot(BoxOf(mesh[std::string(kTongue)])));
}

void mouthrig::SetRestPose(const maths::vector3& up, const maths::vector3& low) {
  // Without a rig the values are dropped, not kept for a later Initialize.
  if (mouth_model) mouth_model->SetRestpose(up, low);
}

void mouthrig::SetScale(float scale) {
  if (mouth_model) mouth_model->SetScale(scale);
}

void mouthrig::SetShaderParams(float width, float height) {
  runtime::RuntimeScope scope(runtime_);
  const maths::Matrix44 projection = MouthProjection(width, height), identity(1.0f);
  for (const auto& [key, model] : mesh) {
    if (!model) continue;
    // Only the tongue is drawn with ENABLENORMAL at 0; both teeth models use 1.
    const bool tongue = key == kTongue;
    for (const auto& [path, node] : model->nodes) {
      if (!node) continue;
      node->SetCull(false);
      node->SetParameter(Slot("PROJECTION"), value::Value(projection));
      node->SetParameter(Slot("MODELVIEW"), value::Value(identity));
      node->SetParameter(Slot("INVMODELVIEW"), value::Value(identity));
      node->SetParameter(Slot("ENABLETEXTURE"), value::Value(maths::vector1{1.0f}));
      node->SetParameter(Slot("ENABLENORMAL"), value::Value(maths::vector1{tongue ? 0.0f : 1.0f}));
      node->SetParameter(Slot("AMBIENT"), value::Value(maths::vector3(0.06f)));
      node->SetParameter(Slot("SPECULAR"), value::Value(maths::vector3(0.5f)));
      node->SetParameter(Slot("EMISSION"), value::Value(maths::vector3(0.0f)));
      node->SetParameter(Slot("DIFFUSE"), value::Value(maths::vector3(0.4f)));
      node->SetParameter(Slot("SHININESS"), value::Value(maths::vector1{1.0f}));
      node->SetParameter(Slot("LIGHTPOSN"), value::Value(maths::vector4(0.3f, 0.3f, 1.0f, 0.0f)));
      node->SetParameter(Slot("LIGHTCOLOR"), value::Value(maths::vector4(1.0f)));
      node->SetSequence(defined::SEQUENCE);
      // Hidden because the model-view is still identity here; the first Update sets the real pose
      // and shows the node.
      node->SetShow(false);
    }
  }
}

void mouthrig::Update(const maths::vector3& up, const maths::vector3& low,
                      const maths::Matrix44& stackedModelview) {
  if (!mouth_model) return;
  runtime::RuntimeScope scope(runtime_);
  // The rig has to be updated before the loop reads its matrices, or the nodes would get the
  // previous frame's pose.
  mouth_model->UpdateModelview(up, low, stackedModelview);
  for (const auto& [key, model] : mesh) {
    if (!model) continue;
    const bool upper = key == kUpperTeeth;
    const maths::Matrix44& modelview =
        upper ? mouth_model->GetUpperModelview() : mouth_model->GetLowerModelview();
    const maths::Matrix44& inverse =
        upper ? mouth_model->GetTransInvUpperModelview() : mouth_model->GetTransInvLowerModelview();
    for (const auto& [path, node] : model->nodes) {
      if (!node) continue;
      node->SetParameter(Slot("MODELVIEW"), value::Value(modelview));
      node->SetParameter(Slot("INVMODELVIEW"), value::Value(inverse));
      node->SetShow(true);
    }
  }
}

void mouthrig::Reset() {
  runtime::RuntimeScope scope(runtime_);
  // Models and rig stay loaded, so the next Update shows the meshes again without a rebuild.
  for (const auto& [key, model] : mesh)
    if (model)
      for (const auto& [path, node] : model->nodes)
        if (node) node->SetShow(false);
}

void mouthrig::Clear() {
  runtime::RuntimeScope scope(runtime_);
  // Destroy needs the table's pointers, so it comes before the table is emptied; a second call
  // finds nothing to do.
  for (const auto& [key, model] : mesh)
    if (model) model->Destroy();
  mesh.clear();
  mouth_model.reset();
}

}  // namespace glimmora::avatar::liveportrait
