#pragma once
// HairBoxRender: the colour box of hair recolouring, the target colours laid over the hair. A slab of
// six faces, each a render of its own with one picture of the package (left, right, front, back,
// top, bottom), drawn by the hair render target's bounding-box camera into a screen-sized picture
// that the change-colour pass takes as its target colours.
//
// It starts as the head model's bind box enlarged by fixed margins. Each Update rebuilds it in world
// space: a plane through the head's centre, facing where the root's transform (the head's) faces but
// never more than 60 degrees away from +z (towards the viewer), is cut by the picking camera's rays
// through the hair box's four corners, and the four points are pushed 0.04 to the front and to the
// back of the plane. The front face then covers the hair box on screen with the front picture
// stretched over it. The positions written are world coordinates: the faces hang under the root,
// whose transform only gives the placement its plane, and their material undoes it.
//
// Corners keep their names through every placement: x runs from left to right, y from bottom to top,
// z from back to front. Each face is four vertices (position and texture coordinate, given as floats
// and stored as half floats) and the indices 0 1 2 2 1 3; its vertices 1 to 4 carry the texture
// coordinates (0, 0), (0, 1), (1, 0), (1, 1), so that seen from outside each picture stands upright.
//
// Mends: a placement whose rays run parallel to the plane, or whose head faces exactly away from the
// viewer (no side to turn the normal towards), keeps the last corners instead of writing NaN or a
// folded box; an Update without a picking camera is refused (logged once). The tilt is measured on
// the normalised normal, so a scaled head is clamped as an unscaled one.
#include <array>
#include <memory>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"
#include "render/queue/render_layer.h"
#include "render/render_fwd.h"

namespace glimmora::sticker {

class HairBoxRender {
 public:
  // The faces in the order they are made and attached.
  enum Side { Left = 0, Right, Front, Back, Top, Bottom, SideCount };
  // The corners in the order UpdateStream takes them.
  enum Corner {
    front_left_bottom = 0,
    front_right_bottom,
    front_right_top,
    front_left_top,
    back_left_top,
    back_left_bottom,
    back_right_top,
    back_right_bottom,
    CornerCount
  };
  using Corners = std::array<maths::vector3, CornerCount>;
  // Each face's corners, for its vertices 1 to 4.
  static const std::array<std::array<Corner, 4>, SideCount> kFaceCorners;
  static constexpr float kThickness = 0.04f;
  static constexpr double kMostTilt = 3.1415926 / 3;

  struct FaceImages {
    std::string left_texture, right_texture, front_texture, back_texture, top_texture, bottom_texture;
  };
  struct Face {
    std::shared_ptr<render::RenderNode> node;
    tamrixcore::TexturePtr map;
    tamrixcore::VertexStreamPtr vertexstream;
    tamrixcore::IndicesStreamPtr indexstream;
  };

  // The box (its centre in the coordinates the root's transform maps to the world), the faces'
  // material and pictures. `queue` serves Queue.
  HairBoxRender(render::RenderQueue& queue, const tamrixcore::BoundingBox& box, const std::string& material,
                const FaceImages& images);
  HairBoxRender(const HairBoxRender&) = delete;
  HairBoxRender& operator=(const HairBoxRender&) = delete;

  void InitStream(const tamrixcore::BoundingBox& box);
  void InitTexture(const FaceImages& images);
  void InitRender(const std::string& material);

  void SetRoot(render::VirtualNode& parent);
  void SetShow(bool show);
  // Files the six faces in the layer, then takes the layer's camera as the picking camera.
  void Queue(const render::LayerId& layer);
  // The faces' sequence (not the root's): the camera of that sequence draws them.
  void SetSequence(int sequence);
  void SetCamera(std::shared_ptr<render::CameraNode> pickingCamera);
  void SetLocalPosition(const maths::vector3& position);
  void SetLocalRotation(const maths::Quaternion& rotation);
  void SetLocalScale(const maths::vector3& scale);
  // Places the slab between the rays through the four points (relative screen coordinates, x right,
  // y up); false when the corners were kept (see the mends above).
  bool Update(const maths::vector2& left_bottom, const maths::vector2& left_top,
              const maths::vector2& right_bottom, const maths::vector2& right_top);
  // Writes the corners (world points, in Corner order) into the faces' streams.
  void UpdateStream(const Corners& corners);
  // Destroys the root, and the faces with it.
  void Clear();

  const Face& GetFace(Side side) const { return faces_[side]; }
  const Corners& GetCorners() const { return corners_; }

  tamrixcore::BoundingBox hair_box;
  std::shared_ptr<render::RenderNode> hair_box_node;
  std::shared_ptr<render::CameraNode> camera;

 private:
  // The placement's unit normal, clamped to the most tilt; nothing when it has no direction to turn.
  std::optional<maths::vector3> PlaneNormal(const maths::Matrix44& world) const;

  render::RenderQueue& queue_;
  std::array<Face, SideCount> faces_;
  Corners corners_{};
  bool toldNoCamera_ = false;
};

}  // namespace glimmora::sticker
