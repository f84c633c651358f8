/*
 * Turns a field's value into a texture, with a cache of one path.
 */
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {

tamrixcore::TexturePtr TextureField::Read(EffectHost& host, const value::Value& field) {
  // A texture given directly leaves the cache alone, so going back to the last path needs no new
  // load.
  if (auto texture = field.asHandleOf<tamrixcore::TextureEntity>()) return texture;
  const std::string* path = field.asString();
  if (!path) return nullptr;
  // An empty path equals the initial path_, so it gives null without a load.
  if (*path != path_) {
    path_ = *path;
    loaded_ = host.LoadTexture(path_, load_);
  }
  return loaded_;
}

}  // namespace glimmora::posteffect
