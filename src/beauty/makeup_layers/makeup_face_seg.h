#pragma once
// makeup_face_seg: the quad of a makeup layer (a behaviour, base OrvelBehavior) that, while the
// node's segmentation component runs in segmentation occlusion mode (2), lies on the
// face-segmentation rectangle and carries the segmentation mask. Member: FaceID (a choice over
// faceId, initially 1); setting it also sets the segmentation component's FaceID once that is known.
//
//   BInitialParameters  IInitialParameters, initialised, render, recognition and segmentation
//                       fetched; in occlusion mode 2 a render gets the quad: positions (4 floats
//                       stored as half floats) and texture coordinate 0 (2, half floats), room for 8
//                       vertices with 4 used, left top (-1, 1) (0, 0), left bottom (-1, -1) (0, 1),
//                       right top (1, 1) (1, 0), right bottom (1, -1) (1, 1); 16-bit indices
//                       0, 1, 2, 2, 1, 3.
//   IUpdateParameters   in occlusion mode 2, with render and segmentation: the component's
//                       EdgeFeatherRadius 1 and _MaskMap its mask; with the corners of
//                       mlFaceSegPosition, the detection size W x H and the quad, vertices 1-4 take
//                       the left-top, left-bottom, right-top and right-bottom corners as
//                       (2x / W - 1, 1 - 2y / H, 0, 1) (else the quad keeps its place).
//   _OnLateUpdate       IUpdateParameters once initialised, else BInitialParameters.
//
// Texts: "[makeup_face_seg]: We Have No Segment Component!", "[makeup_face_seg]: We Have No Render
// Component!" and "[makeup_base]: We Have No Recognition Component!".
#include <cstdint>
#include <memory>

#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"

namespace glimmora::beauty {

inline constexpr const char* kMakeupFaceSegPath = "comm:script/behavior/makeup/makeup_face_seg.lua";

// Registered as "makeup_face_seg" (base OrvelBehavior) with the member FaceID.
class MakeupFaceSeg : public core::DescribedBehavior<MakeupFaceSeg> {
 public:
  std::int64_t BGetFaceID() const { return FaceID; }
  void BSetFaceID(std::int64_t person);
  bool BInitialParameters();
  tamrixcore::RenderPtr BGetRender();
  std::shared_ptr<vision::RecognitionComponent> BGetRecongnition();
  std::shared_ptr<vision::SegmentComponent> GetSegmentComponent();
  // The segmentation component's occlusion mode; 0 without one.
  std::int64_t GetOcclusionMode() const;
  bool IInitialParameters() { return true; }
  bool IUpdateParameters();
  bool IDestroy() { return true; }

  bool hasInit() const { return hasInit_; }
  const tamrixcore::VertexStreamPtr& vertices() const { return vertices_; }
  const tamrixcore::IndicesStreamPtr& indices() const { return indices_; }

  std::int64_t FaceID = 1;
  std::int64_t EdgeFeatherRadius = 1;

 protected:
  void _OnAwake() override { BInitialParameters(); }
  void _OnStart() override {}
  void _OnLateUpdate(double frameTime) override;
  void _OnDestroy() override { IDestroy(); }

 private:
  tamrixcore::NodePtr Node() const;
  void BuildQuad();
  void PlaceQuad();

  bool hasInit_ = false;
  tamrixcore::RenderPtr render_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
  std::shared_ptr<vision::SegmentComponent> segment_;
  tamrixcore::VertexStreamPtr vertices_;
  tamrixcore::IndicesStreamPtr indices_;
};

// Describes the script class of MakeupFaceSeg in the runtime's class table (when its library installs).
void DescribeMakeupFaceSegClass(value::ClassTable& classes);

void RegisterMakeupFaceSegFile(value::ClassTable& classes);

}  // namespace glimmora::beauty
