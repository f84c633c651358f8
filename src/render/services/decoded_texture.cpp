#include "render/services/decoded_texture.h"

#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::render {

namespace {

tamrixcore::MetadataPtr Describe(const std::string& path, bool premultiplied) {
  using namespace tamrixcore;
  if (premultiplied)
    return std::make_shared<TextureFilePremultiplyAlphaMetadata>(
        TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE, TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, path);
  return std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                               TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, path);
}

}  // namespace

core::NativePtr DecodedTexture::MakeOnScriptThread() const {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(Describe(path_, flags_.premultiplied));
  texture->SetKeepSource(flags_.keepSource);
  texture->SetDecodedFile(image_);
  texture->CreateResource();  // not examined: a failed frame still counts as loaded
  return texture;
}

}  // namespace glimmora::render
