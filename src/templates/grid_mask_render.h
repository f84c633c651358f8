#pragma once
// GridMaskRender: the picture rectangle the templates' mask sequences draw: a plain node in the
// default scene with a render component, a columns x rows grid mesh (vertices of a clip-space position
// (x, y, 0, 1) and a texture coordinate, rewritten in place every frame; the fixed triangles of
// grid_mesh.h) and the material of the text its sequence assembles. Before the first update every
// vertex is (0, 0, 0, 0) and (0, 0).
//
// Its uniforms are registered as slots (or looked up when registered already) from the list each
// template hands in, with the internal slot "MASK_COORNIDATE", which nothing sets. The mask channel:
// "MASK_CHANNEL" ((1, 0, 0) R, (0, 1, 0) G, (0, 0, 1) B) and "MASK_LOCATION" (0, 1, 2).
#include <cstddef>
#include <initializer_list>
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
#include "runtime/runtime_fwd.h"
#include "templates/clip_mesh_render.h"

namespace glimmora::templates {

struct GridMaskShape {
  int columns = 1;
  int rows = 1;
  std::initializer_list<std::string_view> uniforms;  // the UNIFORM slots, in registration order
  bool shown = false;                                // shown from construction, or created hidden
};

class GridMaskRender : public ClipMeshRender {
 public:
  GridMaskRender(runtime::Runtime& runtime, const std::string& materialText, const GridMaskShape& shape);

  void SetCustomTexture(const tamrixcore::TexturePtr& texture);
  // The channel first (SetMaskChannel), then "MASK_TEXTURE".
  void SetMaskTexture(const tamrixcore::TexturePtr& texture, std::string_view channel);
  // "R", "G" or "B"; anything else keeps the vectors and hands them over unchanged.
  void SetMaskChannel(std::string_view channel);

  maths::vector3 mask_channel_uniform{0.0f};
  maths::vector1 mask_location{0.0f};

 protected:
  // Each point as the position (x, y, 0, 1) of the vertex at its place, then each texture coordinate
  // at its place (each list for its own length, at most `limit`); the first `changed` vertices marked
  // changed.
  void WriteVertices(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates,
                     std::size_t limit, std::size_t changed);

 private:
  std::vector<float> positions_, coordinates_;  // the scratch lists of one update
};

}  // namespace glimmora::templates
