#pragma once
// BrisquelFaceBeauty: the face-beauty renderer that draws the five face items (highlight, brighter
// eyes, nasolabial-fold removal, eye-bag removal, whiter teeth) over the detected faces. It is the
// runtime's own stand-in for the native renderer: one render node per face (up to kMaxFaces), a mesh
// over the face's 106 landmarks drawn in clip space by whichever camera renders the node's sequence,
// at render order 1 above that camera's picture. Its material samples the full-size input at the
// pixel and the four face images at the template point (docs/beauty.md, "The face items").
//
//   InitFaceBeautyRenderNode   makes the nodes in the scene (hidden); kMissingImage when an image is
//                              absent or was not loaded, kNoNodes when the nodes cannot be made.
//   PreUpdateFaceBeautyRenderNode  hides every node, then reads the faces of the recognition:
//                              kOk with at least one face of 106 landmarks, else a code above 0.
//   UpdateFaceBeautyRenderNode moves each prepared face's mesh, binds the inputs and the strengths and
//                              shows the node (hidden while the show switch is off); kOk, or a code
//                              above 0 without prepared faces or without an input.
//   ReleaseFaceBeautyRenderNode deletes the nodes; a second call does nothing.
#include <array>
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/face/face_mesh_node.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::face {

class BrisquelFaceBeauty {
 public:
  static constexpr int kMaxFaces = 4;
  static constexpr int kItemTypes = 5;

  // The answers: 0 success, above 0 the reason.
  static constexpr int kOk = 0;
  static constexpr int kMissingImage = 1;
  static constexpr int kNoNodes = 2;
  static constexpr int kNoFace = 3;
  static constexpr int kNotInitialized = 4;
  static constexpr int kNoInput = 5;
  static constexpr int kNotPrepared = 6;

  // The item material the nodes draw.
  static constexpr const char* kItemMaterial = "docs:facebeauty/material/face_items.material";

  BrisquelFaceBeauty() = default;
  ~BrisquelFaceBeauty();
  BrisquelFaceBeauty(const BrisquelFaceBeauty&) = delete;
  BrisquelFaceBeauty& operator=(const BrisquelFaceBeauty&) = delete;

  int InitFaceBeautyRenderNode(const tamrixcore::ScenePtr& scene,
                               const tamrixcore::TexturePtr& highlight_mask,
                               const tamrixcore::TexturePtr& face_mask,
                               const tamrixcore::TexturePtr& teeth_lut,
                               const tamrixcore::TexturePtr& eye_mask, int sequence);
  // Off hides every node at once and keeps later updates from showing them.
  void SetFaceBeautyShow(bool is_show);
  // Types 0 to 4; another type changes nothing.
  void SetFaceBeautyStrengthWithType(double strength, int type);
  int PreUpdateFaceBeautyRenderNode(const vision::RecognitionComponent* recognition,
                                    const vision::ClassifyComponent* classify);
  int UpdateFaceBeautyRenderNode(const tamrixcore::TexturePtr& input, const tamrixcore::TexturePtr& scaled,
                                 const tamrixcore::TexturePtr& blurred, int sequence);
  void ReleaseFaceBeautyRenderNode();

  // For the host's inspection and the tests.
  bool Initialized() const { return !mesh_.empty(); }
  bool Shown() const { return is_show_; }
  double Strength(int type) const;
  int PreparedFaces() const { return static_cast<int>(faces_.size()); }
  // The face nodes, kMaxFaces of them once initialised.
  const std::vector<tamrixcore::NodePtr>& Nodes() const { return mesh_.Nodes(); }

 private:
  bool MakeNode(int sequence);
  void Draw(std::size_t index, const std::vector<maths::vector2>& points, const tamrixcore::TexturePtr& input,
            const tamrixcore::TexturePtr& scaled, const tamrixcore::TexturePtr& blurred, int sequence);

  FaceMeshNodes mesh_;
  std::array<tamrixcore::TexturePtr, 4> images_;
  std::array<double, kItemTypes> strengths_{};
  // Clip-space points of this frame's faces (PreUpdate), at most kMaxFaces.
  std::vector<std::vector<maths::vector2>> faces_;
  bool is_show_ = true;
};

}  // namespace glimmora::face
