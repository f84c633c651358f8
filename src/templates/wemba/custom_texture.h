#pragma once
// CustomTexture: the video template's cache of the host's user pictures (a service of the runtime),
// by picture id: the last texture made for each id and its size, and the first-load flag `isNew`.
//
//   Initialize ()       both maps emptied, isNew true
//   Clear ()            both maps emptied, isNew kept
//   GetCustomTexture (id)
//     IsCustomTextureChanged(id) asked first, on every call; a refresh when isNew or that answer is
//     true, and (our mend) whenever the id has nothing stored yet:
//       - CustomTextureIsGLResource(id): (texture id, width, height) from GetCustomTextureGLResource
//         and the line "halvine change texture, Request id is: <id>, tex id: <texture id>"; a
//         texture over the host's id with that size when the texture id is above 0;
//       - else the pixel stream of GetCustomTexture(id): "halvine change texture, Request id is: <id>"
//         and a texture of it (static, mipmapped, clamped, linear), or the line
//         "halvine texture is null! Request id is: <id>";
//     isNew false once something is stored. The answer: what the maps hold for the id.
// Textures are made at once, so that they draw in the same frame. The lines are information lines;
// ids are written in their text form (1, not 1.0).
#include <cstdint>
#include <map>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates::wemba {

struct CustomPicture {
  tamrixcore::TexturePtr texture;      // null when none was ever stored
  std::optional<maths::vector2> size;  // width and height in pixels
};

class CustomTexture {
 public:
  explicit CustomTexture(runtime::Runtime& runtime) : runtime_(runtime) {}

  void Initialize();
  void Clear();
  CustomPicture GetCustomTexture(std::int64_t id);

  std::map<std::int64_t, tamrixcore::TexturePtr> customtexture_map;
  std::map<std::int64_t, maths::vector2> customtexture_size;
  bool isNew = true;

 private:
  void Refresh(std::int64_t id);
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::wemba
