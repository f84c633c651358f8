/*
 * Turns a picture decoded on a service thread into a texture entity on the script thread. The
 * metadata, the keep-source flag, the job type and the pixels are all set before CreateResource,
 * the step that builds the texture from them.
 */
#include "render/services/decoded_texture.h"

#include <utility>

#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::render {

namespace {

tamrixcore::MetadataPtr Describe(const std::string& path, const TextureRequestFlags& flags) {
  using namespace tamrixcore;
  if (flags.premultiplied)
    return std::make_shared<TextureFilePremultiplyAlphaMetadata>(TU_STATIC, PF_AUTO, 1, false, flags.wrap,
                                                                 flags.wrap, TF_LINEAR, TF_LINEAR, path);
  return std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, flags.wrap, flags.wrap,
                                               TF_LINEAR, TF_LINEAR, path);
}

}  // namespace

value::NativePtr DecodedTexture::MakeOnScriptThread() const {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(Describe(path_, flags_));
  texture->SetKeepSource(flags_.keepSource);
  if (flags_.synchronous) texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // The exchange leaves image_ null, so Image() answers null from here on and this object no
  // longer keeps the pixels alive.
  texture->SetDecodedFile(std::exchange(image_, nullptr));
  texture->CreateResource();  // not examined: a failed frame still counts as loaded
  token_.reset();             // delivered: the request is no longer under way
  return texture;
}

}  // namespace glimmora::render
