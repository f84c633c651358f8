#pragma once
// CustomTexture (module `customtexture` of `quillmere`): the photo-to-video template's cache of the
// host's user pictures (a service of the runtime), by picture number: the texture made for each
// number, its size, the size of picture 1 (which lays out every other picture) and the cache's
// first-load flag `isNew`.
//
//   Initialize ()   both maps emptied, firsttexture_size (720, 960), isNew true
//   Clear ()        both maps emptied, firsttexture_size none
//   GetCustomTexture (n)
//     IsCustomTextureChanged(n) asked on every call; a refresh when isNew or that answer is true, and
//     (our mend) whenever n has nothing stored yet, so that a picture first asked for after another
//     one is read at once instead of never:
//       - the pixel stream of GetCustomTexture(n) made into a static texture (clamped, linear both
//         ways, no mipmaps, made at once) and stored under n; picture 1's stream asked for its size,
//         which becomes firsttexture_size when there is one; "ResetCustomFilter" when n had no size
//         or another one; the size stored; isNew false;
//       - no stream: the error "Custom texture is null", nothing stored.
//     The answer: what is stored under n and the first picture size.
#include <cstdint>
#include <map>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates::quillmere {

inline constexpr maths::vector2 kFirstPictureSize{720.0f, 960.0f};

struct UserPicture {
  tamrixcore::TexturePtr texture;           // null when none is stored
  std::optional<maths::vector2> size;       // width and height in pixels
  std::optional<maths::vector2> firstSize;  // picture 1's
};

class CustomTexture {
 public:
  explicit CustomTexture(runtime::Runtime& runtime) : runtime_(runtime) {}

  void Initialize();
  void Clear();
  UserPicture GetCustomTexture(std::int64_t number);

  std::map<std::int64_t, tamrixcore::TexturePtr> customtexture_map;
  std::map<std::int64_t, maths::vector2> customtexture_size;
  std::optional<maths::vector2> firsttexture_size;
  bool isNew = true;

 private:
  void Refresh(std::int64_t number);
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::quillmere
