/*
 * Loads an image file into a new static texture within one call, with all settings made before
 * CreateResource runs.
 */
#include "platform/tamrixcore/kept_texture.h"

#include <memory>

#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

TexturePtr LoadKeptTexture(const std::string& file) {
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, file));
  texture->SetKeepSource(true);
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  // An empty source stream is the failure sign tested here; the new texture is then dropped.
  if (texture->GetSourceStream().empty()) return nullptr;
  return texture;
}

}  // namespace glimmora::tamrixcore
