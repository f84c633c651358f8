/*
 * Serves user pictures by id, asking the host for new content when needed and answering from two
 * maps otherwise. GetCustomTexture decides whether to call Refresh, which writes the texture and
 * its size under the same id before control returns to the lookup. A refresh that gets nothing
 * usable returns before any write, so an earlier picture stays in use.
 */
#include "templates/wemba/custom_texture.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "templates/host_calls.h"
#include "templates/wemba/host_textures.h"

namespace glimmora::templates::wemba {

void CustomTexture::Initialize() {
  customtexture_map.clear();
  customtexture_size.clear();
  isNew = true;
}

void CustomTexture::Clear() {
  customtexture_map.clear();
  customtexture_size.clear();
}

void CustomTexture::Refresh(std::int64_t id) {
  const TemplateHost host(runtime_);
  const std::string request = "halvine change texture, Request id is: " + std::to_string(id);
  if (host.CustomTextureIsGLResource(id)) {
    const host::HostTexture gl = host.GetCustomTextureGLResource(id).value_or(host::HostTexture{});
    core::LOG(request + ", tex id: " + std::to_string(gl.textureId));
    // GL keeps texture name 0 for no texture. Leaving here does not touch isNew, so a first load
    // is tried again at the next call.
    if (gl.textureId <= 0) return;
    const maths::vector2 size(static_cast<float>(gl.width), static_cast<float>(gl.height));
    customtexture_map[id] = TextureOverHostId(gl.textureId, size);
    customtexture_size[id] = size;
    isNew = false;
    return;
  }
  const tamrixcore::PixelStreamPtr stream = host.GetCustomTexture(id);
  if (!stream) {
    core::LOG("halvine texture is null! Request id is: " + std::to_string(id));
    return;
  }
  core::LOG(request);
  customtexture_map[id] = TextureOfStream(*stream);
  customtexture_size[id] = stream->size;
  isNew = false;
}

CustomPicture CustomTexture::GetCustomTexture(std::int64_t id) {
  runtime::RuntimeScope scope(runtime_);
  const bool changed = TemplateHost(runtime_).IsCustomTextureChanged(id);
  const bool stored = customtexture_map.count(id) > 0;
  // isNew is shared by all ids: the first success for one id clears it, and other ids then load
  // because nothing is stored for them.
  if (isNew || changed || !stored) Refresh(id);
  CustomPicture picture;
  if (const auto texture = customtexture_map.find(id); texture != customtexture_map.end())
    picture.texture = texture->second;
  if (const auto size = customtexture_size.find(id); size != customtexture_size.end())
    picture.size = size->second;
  return picture;
}

}  // namespace glimmora::templates::wemba
