#pragma once
// FaceBeautyQuadRender and MeshRender: the off-screen passes of skin smoothing and face beauty. A
// pass draws one material into a target of its own with a camera of its own; the camera sees only
// its own sequence and its own named layer, so passes share the default scene without seeing one
// another. A pass is made hidden with its camera off; Update (or SetShow(true)) switches it on.
//
// The result image is one texture for the life of the pass: resizing changes the camera's fixed
// resolution and the target's size but keeps the target's colour texture, so the passes that bound
// the image at creation keep reading it, and read exactly the pass's picture.
//
// MeshRender draws the face-mask mesh (the layout of beauty::defined) whose positions the owner moves
// every frame (UpdateVertex, relative coordinates, origin at the centre, y up).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "value/value.h"

namespace glimmora::beauty {

// What both off-screen passes do; the derived pass makes the node.
class OffscreenPass {
 public:
  virtual ~OffscreenPass() = default;
  OffscreenPass(const OffscreenPass&) = delete;
  OffscreenPass& operator=(const OffscreenPass&) = delete;

  void SetShow(bool is_show);
  void SetSequence(int sequence);
  // Shows the pass; false when the size is the current one, else the camera takes the new size.
  bool Update(double width, double height);
  // Sets the material parameter; an absent value logs "<class> SetParameter nil <key>" and keeps the
  // previous value.
  void SetParameter(std::string_view key, const std::optional<value::Value>& value);
  tamrixcore::TexturePtr GetResultImage() const { return image_; }
  // Destroys the node and the camera; a second call does nothing.
  void Clear();

  bool initialized = false;
  double frame_width = 0, frame_height = 0;
  std::shared_ptr<render::QuadNode> node;
  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::RenderTargetPtr render_target;

 protected:
  OffscreenPass(std::string_view className, double width, double height);
  // The camera and the target; the derived constructor makes the node after it.
  void MakeCamera(int sequence, std::string_view maskLayer, const maths::Color& clear);
  void PlaceNode(const std::string& name, int sequence, std::string_view maskLayer);
  virtual void ShowChanged(bool /*is_show*/) {}

 private:
  std::string className_;
  tamrixcore::TexturePtr image_;
};

class FaceBeautyQuadRender : public OffscreenPass {
 public:
  FaceBeautyQuadRender(const std::string& render_name, int render_sequence, std::string_view mask_layer,
                       const std::string& material_path, double width, double height);
};

class MeshRender : public OffscreenPass {
 public:
  MeshRender(const std::string& render_name, int render_sequence, std::string_view mask_layer,
             const std::string& material_path, double width, double height);

  // VERTEX_NUM pairs; absent (or short) leaves the mesh as it was.
  void UpdateVertex(const std::optional<std::vector<maths::vector2>>& keypoints);
  // Clears to the colour from now on and switches the camera on.
  void SetClearColor(const maths::Color& color);

  bool is_show = false;
  tamrixcore::VertexStreamPtr vetex_stream;
  tamrixcore::IndicesStreamPtr index_stream;

 private:
  void ShowChanged(bool show) override { is_show = show; }
};

}  // namespace glimmora::beauty
