#pragma once
// SkinStuffBehavior: drives the "skin_stuff" post effect of its "camera" from the GPU face-part
// segmentations of its node's direct children. Every update it clears the effect's seven part flags,
// then, for each child segmentation that is active (the component, its node and every node above
// it) and has a part of the table, landmarks, a mask, data and a rectangle, writes that part's flag,
// mask, image-to-mask matrix and four reference rectangles, and `bgSize`; a later child of the same
// part wins. Without a camera, the effect or any child segmentation it warns (each frame) and leaves
// the flags of the last processed frame in force.
//
// The reference rectangles have the part rectangle's aspect ratio and a diagonal equal to the
// distance between landmarks 44 and 45, centred on four anchors (44 -> 43 at 3.5, 82 -> 5 at 0.5,
// landmark 46, 83 -> 27 at 0.5), as fractions of the detection image.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "beauty/face_parts/face_part_rect.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

inline constexpr const char* kSkinStuffBehaviorPath = "comm:script/behavior/skin_stuff_behavior.lua";

// The effect's field names of one part.
struct SkinStuffParams {
  std::string_view suffix;
  std::string_view flag;
  std::string_view mask;
  std::string_view matrix;
  std::array<std::string_view, 4> rects;
};

// The row of a segmentation part (its Type), or null for a part without one (the head, the teeth).
const SkinStuffParams* paramTable(int part);
// All seven rows in the effect's order.
const std::array<SkinStuffParams, 7>& SkinStuffParts();

// The half-size of the reference rectangles: the part's aspect w / h and half the landmark distance
// d as the half-diagonal.
maths::vector2 ReferenceHalfSize(maths::vector2 partSize, float distance);
// The four rectangles (x, y, width, height over the detection size); absent with fewer than 106
// landmarks.
std::optional<std::array<maths::vector4, 4>> ReferenceRects(const std::vector<maths::vector2>& landmarks,
                                                            maths::vector2 partSize,
                                                            maths::vector2 detectSize);

// Registered as "SkinStuffBehavior" (base OrvelBehavior).
class SkinStuffBehavior : public core::DescribedBehavior<SkinStuffBehavior> {
 public:
  explicit SkinStuffBehavior(runtime::Runtime& runtime);  // the runtime its class is described in

  tamrixcore::CameraPtr GetCamera() const;
  void SetCamera(const tamrixcore::CameraPtr& camera);

  std::vector<std::shared_ptr<vision::GPUSegmentComponent>> _CollectGPUSeg() const;
  void _ProcessByGPUSeg(tamrixcore::PostEffectEntity& effect,
                        const vision::GPUSegmentComponent& segment) const;

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  runtime::Runtime& runtime_;  // the one it was made in: its detection input
};

// Describes the script class of SkinStuffBehavior in the runtime's class table (when its library installs).
void DescribeSkinStuffBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes);

void RegisterSkinStuffBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
