/*
 * Serves user pictures from two maps, loading a picture from the host's pixel stream only when the
 * stored one cannot be used. GetCustomTexture decides whether to load, Refresh fills the maps, and
 * the answer is then read from the maps whatever Refresh did. A failed load therefore still
 * answers with an earlier texture and size, if there are any.
 */
#include "templates/quillmere/custom_texture.h"

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "templates/host_calls.h"
#include "templates/wemba/host_textures.h"

namespace glimmora::templates::quillmere {

void CustomTexture::Initialize() {
  customtexture_map.clear();
  customtexture_size.clear();
  firsttexture_size = kFirstPictureSize;
  isNew = true;
}

// isNew stays as it was; the emptied map alone makes the next request for a number load it again.
void CustomTexture::Clear() {
  customtexture_map.clear();
  customtexture_size.clear();
  firsttexture_size.reset();
}

void CustomTexture::Refresh(std::int64_t number) {
  const TemplateHost host(runtime_);
  const tamrixcore::PixelStreamPtr stream = host.GetCustomTexture(number);
  // Leaving here keeps isNew set, so a first load that failed is tried again on the next request.
  if (!stream) {
    core::ERROR("Custom texture is null");
    return;
  }
  customtexture_map[number] = wemba::FlatTexture(
      static_cast<int>(stream->size.x), static_cast<int>(stream->size.y), stream->format, stream->pixels);
  const tamrixcore::PixelStreamPtr first = number == 1 ? stream : host.GetCustomTexture(1);
  if (first) firsttexture_size = first->size;
  // The old size has to be looked up before the new one overwrites it below.
  const auto stored = customtexture_size.find(number);
  if (stored == customtexture_size.end() || stored->second != stream->size) core::LOG("ResetCustomFilter");
  customtexture_size[number] = stream->size;
  isNew = false;
}

UserPicture CustomTexture::GetCustomTexture(std::int64_t number) {
  runtime::RuntimeScope scope(runtime_);
  const bool changed = TemplateHost(runtime_).IsCustomTextureChanged(number);
  if (isNew || changed || customtexture_map.count(number) == 0) Refresh(number);
  UserPicture picture;
  if (const auto texture = customtexture_map.find(number); texture != customtexture_map.end())
    picture.texture = texture->second;
  if (const auto size = customtexture_size.find(number); size != customtexture_size.end())
    picture.size = size->second;
  picture.firstSize = firsttexture_size;
  return picture;
}

}  // namespace glimmora::templates::quillmere
