#pragma once
// MaskRender (module `mask_render` of `quillmere`): one picture rectangle of the photo-to-video
// template: a plain node in the default scene with a render component (shown from construction), a
// mesh of the photo keypoint frame's 8 x 8 grid (81 vertices of a clip-space position (x, y, 0, 1) and
// a texture coordinate, both stored as half floats and rewritten in place every frame; 384 fixed 16-bit
// indices, cells row by row, triangles (a, b, c) and (a, c, d) with a, b, c, d the cell's top-left,
// bottom-left, bottom-right and top-right points), and the material of the text its sequence assembles.
// Before the first Update every vertex is (0, 0, 0, 0) and (0, 0).
//
// Uniforms (slots registered, or looked up when registered already): "MASK_TEXTURE" (the host's mask
// video frame), "MASK_CHANNEL" ((1, 0, 0) R, (0, 1, 0) G, (0, 0, 1) B) and "MASK_LOCATION" (0, 1, 2),
// "CUSTOM_TEXTURE" (the prepared picture), "LUT_TEXTURE" (the look-up table of SimpleV3), "UV_SCALER"
// (the scale of the picture's texture coordinates), and the internal slot "MASK_COORNIDATE", which
// nothing sets.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::templates::quillmere {

inline constexpr int kPhotoGridColumns = 8, kPhotoGridRows = 8;
inline constexpr int kPhotoVertices = (kPhotoGridColumns + 1) * (kPhotoGridRows + 1);  // 81
inline constexpr int kPhotoIndices = kPhotoGridColumns * kPhotoGridRows * 6;           // 384

class MaskRender {
 public:
  MaskRender(runtime::Runtime& runtime, const std::string& materialText);
  MaskRender(const MaskRender&) = delete;
  MaskRender& operator=(const MaskRender&) = delete;

  void SetShow(bool show);
  void SetSequence(int sequence);
  // Files the node in the render queue's Output layer, whose sequence its render then takes.
  void After();
  void SetCustomTexture(const tamrixcore::TexturePtr& texture);
  // The channel first (SetMaskChannel), then "MASK_TEXTURE".
  void SetMaskTexture(const tamrixcore::TexturePtr& texture, std::string_view channel);
  // "R", "G" or "B"; anything else keeps the vectors and hands them over unchanged.
  void SetMaskChannel(std::string_view channel);
  void SetLutTexture(const tamrixcore::TexturePtr& texture);
  // "UV_SCALER" the scale; each point as the position (x, y, 0, 1) of the vertex at its place, then
  // each texture coordinate at its place (each list for its own length); all 81 vertices marked changed.
  void Update(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates,
              maths::vector2 scale);
  // Deletes the node from its scene; nothing when it is already released (with its parent, or by a
  // first Clear).
  void Clear();

  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indexstream;
  maths::vector3 mask_channel_uniform{0.0f};
  maths::vector1 mask_location{0.0f};

 private:
  void MakeStreams();
  runtime::Runtime& runtime_;
  std::vector<float> positions_, coordinates_;  // the scratch lists of one update
};

// The index list of the grid.
std::vector<std::uint32_t> PhotoGridIndices();

}  // namespace glimmora::templates::quillmere
