#pragma once
// LyricRender (module `lyric_render` of `quillmere`): one text line of the photo-to-video template, the
// host's picture of the line drawn as one quad over the composed picture: a plain node in the default
// scene, hidden at construction, filed in the render queue's Output layer by After. Its mesh: 4
// vertices (position 4, texture coordinate 2, colour 4, stored as half floats, the buffer dynamic;
// vertex 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) and the indices 0, 2, 3, 0, 3, 1
// (16-bit, static). With an outline colour the render has two materials of the one material text, the
// outline pass ("RECT_SCALE" 0.01) and then the line pass ("RECT_SCALE" 0.0); without one the line pass
// alone, and "OUTLINE_COLOR" and "OUTLINE_OFFSET" are (0, 0, 0, 0) whatever offset is given.
//
// The outline colour is converted into a new value (red, green and blue over 255, alpha over 100): the
// configured numbers are not touched, so one configuration serves many lines. An outline without an
// offset takes (0.5, -0.5, 0, 0). The shared slots of the line shaders (docs/formats.md "Photo template
// lines") are registered at construction; registering them again does no harm.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime_fwd.h"
#include "templates/clip_mesh_render.h"
#include "value/value.h"

namespace glimmora::templates::quillmere {

// (uniform name, value) pairs, set in order: a later value of a name stands.
using InitUniforms = std::vector<std::pair<std::string, value::Value>>;

inline constexpr maths::vector4 kDefaultOutlineOffset{0.5f, -0.5f, 0.0f, 0.0f};

// The configured outline colour on the shaders' scale.
maths::vector4 OutlineColorValue(const maths::vector4& configured);

class LyricRender : public ClipMeshRender {
 public:
  LyricRender(runtime::Runtime& runtime, const std::string& materialText, const InitUniforms& init,
              const std::optional<maths::vector4>& outlineColor,
              const std::optional<maths::vector4>& outlineOffset);

  void SetProgress(float in, float out);
  // Top-left (x, y) and size (w, h) in clip space (y up), the colour on 0 to 255, the own-colour flag:
  // "RECT_CENTER" and "USE_ORIGIN_COLOR" at once, the corners at the next Update.
  void SetRenderRect(maths::vector2 position, maths::vector2 size, maths::vector3 colour, float ownColour);
  void SetOutlineColor(const maths::vector4& colour);
  void SetOutlineOffset(const maths::vector4& offset);
  void SetInitValue(const InitUniforms& init);
  void SetInitUniformParams();
  void Update(const tamrixcore::TexturePtr& texture);

  std::vector<tamrixcore::MaterialPtr> materials;  // the outline pass first when there is one
  maths::vector2 corners[4]{};
  maths::vector2 coordinates[4]{};
  maths::vector3 colours[4]{};
  InitUniforms inituniforms;

 private:
  void MakeStreams();
  std::vector<float> positions_, uvs_, colours_;
};

}  // namespace glimmora::templates::quillmere
