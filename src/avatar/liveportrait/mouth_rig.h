#pragma once
// mouthrig: the module `mouthrig`, the teeth and tongue drawn inside the live portrait's mouth. It
// loads three model folders (lower teeth, upper teeth, tongue) with the mouth material, hands their
// bind boxes to the face library's MouthRig and applies the rig's matrices every frame. The meshes
// draw in the portrait pass (defined::SEQUENCE), into the portrait's target.
//
// At each build of the portrait: Clear, Initialize(lower, upper, tongue), SetRestPose, SetScale,
// SetShaderParams(w, h) (meshes hidden); every frame Update (meshes shown); at release Clear.
#include <map>
#include <memory>
#include <string>

#include "maths/maths.h"
#include "platform/face/tolmi/mouth_rig.h"
#include "platform/tamrixcore/bounding_box.h"
#include "render/model/model_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::liveportrait {

// The centre of the box that holds both teeth boxes (per axis, the midpoint of the smaller minimum
// and the larger maximum).
maths::vector3 TeethCenter(const tamrixcore::BoundingBox& lower, const tamrixcore::BoundingBox& upper);
// The tongue box's centre in x and y, its minimum in z.
maths::vector3 TonguePivot(const tamrixcore::BoundingBox& tongue);
// The mouth meshes' projection for a photo of w x h: rows (2/w, 0, 0, 0), (0, 2/h, 0, 0),
// (0, 0, -2/4000, 0), (-1, -1, 0, 1), the translation in the fourth row.
maths::Matrix44 MouthProjection(float width, float height);

class mouthrig {
 public:
  explicit mouthrig(runtime::Runtime& runtime) : runtime_(runtime) {}

  std::shared_ptr<face::tolmi::MouthRig> mouth_model;
  // "lowerteeth", "upperteeth", "tongue".
  std::map<std::string, std::shared_ptr<render::ModelNode>> mesh;

  // A new native rig, an empty mesh table, the parameter slots, then the three models (a folder that
  // does not load is logged and leaves its model empty) and the rig's Init with their boxes.
  void Initialize(const std::string& lowerteeth, const std::string& upperteeth, const std::string& tongue);
  void SetRestPose(const maths::vector3& up, const maths::vector3& low);
  void SetScale(float scale);
  // For every mesh node: culling off, the parameter table's set-up values for the photo size,
  // sequence defined::SEQUENCE, hidden.
  void SetShaderParams(float width, float height);
  // The rig's matrices for the current attachment points and the portrait's stacked model-view; the
  // tongue takes the lower pair; every mesh shown.
  void Update(const maths::vector3& up, const maths::vector3& low, const maths::Matrix44& stackedModelview);
  // Hides the three models.
  void Reset();
  // Destroys the models and forgets them and the rig; nothing for absent ones.
  void Clear();

 private:
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::avatar::liveportrait
