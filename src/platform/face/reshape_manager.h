#pragma once
// ReshapeManager: the face reshaper. It is the runtime's own stand-in for the native reshaper: one
// render node per face (up to kMaxFaces) drawing the face template's refined grid (reshape_template.h)
// at render order 1 above the picture of whichever camera renders the node's sequence. Each grid point
// is moved by the stretch offsets of its handles and shows the input where the reshaper's own types
// (reshape_types.h) sample it, so outside the lenses and moved handles the picture is the input.
//
//   InitRenderNode (scene, sequence)     makes the nodes (hidden); kNoScene, kNoNodes on failure.
//   PreUpdateRenderNode (recognition)    hides the nodes and reads the frame's faces (cvFace, 106
//                                        landmarks in pixels of the detect size): kOk with a face.
//   UpdateRenderNode (recognition, input, sequence)  warps each prepared face onto the input and shows
//                                        its node unless hidden; kOk, or the reason above 0.
//   SetFaceReshapeStrengthWithType (level, type)  a level of one of its types; others are ignored.
//   SetStretchParams (handles, deform ids, offsets)  the handles' offsets in template units, two per
//                                        handle; ids outside 0..464 are left out.
//   SetShow (show)                       off hides every node at once.
//   ReleaseRenderNode                    deletes the nodes; a second call does nothing.
//
// BrisquelManager is the same reshaper under its other name.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/face/face_mesh_node.h"
#include "platform/face/reshape_template.h"
#include "platform/face/reshape_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::face {

class ReshapeManager {
 public:
  static constexpr int kMaxFaces = 3;
  // The first stretch type: the one after the reshaper's own types.
  static constexpr int STRETCH_DEFORM_INDEX = ReshapeTypes::kLast + 1;

  static constexpr int kOk = 0;
  static constexpr int kNoScene = 1;
  static constexpr int kNoNodes = 2;
  static constexpr int kNotInitialized = 3;
  static constexpr int kNoFace = 4;
  static constexpr int kNotPrepared = 5;
  static constexpr int kNoInput = 6;

  static constexpr const char* kMeshMaterial = "docs:facelift/material/reshape_mesh.material";

  ReshapeManager() = default;
  virtual ~ReshapeManager();
  ReshapeManager(const ReshapeManager&) = delete;
  ReshapeManager& operator=(const ReshapeManager&) = delete;

  virtual int InitRenderNode(const tamrixcore::ScenePtr& scene, int sequence);
  virtual int PreUpdateRenderNode(const vision::RecognitionComponent* recognition);
  virtual int UpdateRenderNode(const vision::RecognitionComponent* recognition,
                               const tamrixcore::TexturePtr& input, int sequence);
  virtual void SetFaceReshapeStrengthWithType(std::int64_t level, std::int64_t type);
  virtual void SetStretchParams(const std::vector<std::int64_t>& handles,
                                const std::vector<std::int64_t>& deformIds,
                                const std::vector<double>& offsets);
  virtual void SetShow(bool show);
  virtual void ReleaseRenderNode();
  // The operations are virtual so that a host can put its own reshaper in their place.

  // For inspection.
  bool Initialized() const { return !mesh_.empty(); }
  bool Shown() const { return show_; }
  double Strength(int type) const;
  const std::vector<std::int64_t>& DeformIds() const { return deformIds_; }
  const std::array<maths::vector2, ReshapeTemplate::kHandles>& Offsets() const { return offsets_; }
  int PreparedFaces() const { return static_cast<int>(faces_.size()); }
  const std::vector<tamrixcore::NodePtr>& Nodes() const { return mesh_.Nodes(); }

 private:
  bool MakeNode(int sequence);
  void Draw(std::size_t index, const std::vector<maths::vector2>& landmarks,
            const tamrixcore::TexturePtr& input, maths::vector2 size, int sequence);

  FaceMeshNodes mesh_;
  std::array<double, ReshapeTypes::kLast + 1> strengths_{};
  std::array<maths::vector2, ReshapeTemplate::kHandles> offsets_{};
  std::vector<std::int64_t> deformIds_;
  std::vector<std::vector<maths::vector2>> faces_;  // pixels, this frame's
  maths::vector2 detectSize_{0.0f};
  bool show_ = true;
};

class BrisquelManager : public ReshapeManager {};

}  // namespace glimmora::face
