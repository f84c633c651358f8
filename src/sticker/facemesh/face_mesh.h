#pragma once
// FaceMesh: what the two face meshes of the face overlays share (facecoverpri over the 106 landmarks,
// facecovernew over the 240 keypoints). A hidden render node, attached to its head target's head
// node, that never draws itself: it holds the vertex stream that every overlay of its manager binds
// (the triangulated node), with per vertex
//   ATTRIBUTE_POSITION   4 components (x, y, 0, 1), x and y in clip coordinates, rewritten per frame;
//   ATTRIBUTE_COORDNATE0 2 components, declared for the materials and unused (held at (0, 0): the
//                        engine counts whole vertices over every declared attribute);
//   ATTRIBUTE_COORDNATE2 2 components, the template-normalised coordinate, written once;
// all given as floats and stored as half floats. The last vertices are head-model points: points
// fixed in the head-model frame around the face, projected every frame through the mesh node's
// world transform (the head pose) and the camera's view-projection.
//
// The four flags are set by the manager after loading: isFullFace selects the projection with the
// points pushed out by 1.1, isNotFullFace the plain one; only the selected ones are computed. The
// depth flags change nothing.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"
#include "sticker/agent/effect_element.h"
#include "sticker/headtarget/parse_parameters.h"
#include "value/value.h"

namespace glimmora::sticker {

class FaceMesh : public render::RenderNode {
 public:
  static constexpr double kFullFaceScale = 1.1;

  // Projected head-model points (clip x and y) and their depths.
  struct Projection {
    std::vector<maths::vector2> points;
    std::vector<float> depths;
  };

  ~FaceMesh() override = default;

  // Places the mesh at the origin of its parent; the arguments are not read.
  bool ParseConfig(const value::Value& config, const ParseParameters& pripara);
  // Keeps the arguments and recomputes the vertices (position and rotation: the head node has them).
  void Update(double timespan, const HeadState& head);
  virtual void Process() = 0;
  // The full-face or the plain projection of the head-model points.
  const Projection& GetAddedFaceCoods(bool isFullFace) const;
  std::size_t VertexCount() const { return vertexCount_; }

  std::shared_ptr<render::CameraNode> maincamera;
  tamrixcore::VertexStreamPtr vertexstream;
  std::vector<maths::vector2> facePtAdd;  // head-model points in head-model units
  std::vector<float> facePtAddZ;
  std::vector<maths::vector2> faceTexPri;  // every vertex's template-normalised coordinate
  bool isFullFace = false, isNotFullFace = false, isNeedZDepth = false, isNotNeedZDepth = false;
  double timespan = 0;
  std::shared_ptr<detection::faceinfo> face;
  const detection_sources::ActionList* action = nullptr;

 protected:
  // `ptAddXY` and `ptAddZ` are the template's head-model points of this mesh kind.
  FaceMesh(std::shared_ptr<render::CameraNode> camera, std::span<const double> ptAddXY,
           std::span<const double> ptAddZ, std::size_t vertexCount);

  // The template points' template-normalised coordinates (offset, then divided by the canvas), then
  // the head-model points', pushed into the stream with the position (0, 0, 0, 1).
  void InitVertices(const std::vector<maths::vector2>& offsetTemplatePoints);
  // Both projections as the flags ask.
  void _CaculatePrj();
  // Writes the face positions into vertices 1.. and the selected projection after them.
  void WritePositions(std::span<const maths::vector2> coords);

  Projection facePtAddPrj, facePtAddPrjOrg;

 private:
  void Project(double scale, Projection& into) const;
  std::size_t vertexCount_;
  std::vector<float> scratch_;
};

// The template's stored points (flat x, y list) from `first`, `count` of them, plus the offset.
std::vector<maths::vector2> OffsetTemplatePoints(std::span<const double> list, std::size_t first,
                                                 std::size_t count);

}  // namespace glimmora::sticker
