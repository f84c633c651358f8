#pragma once
// DecodedTexture: a texture file decoded on a service thread, as it crosses to the script thread.
// There it becomes the texture a texture-load request describes (usage TU_STATIC, format PF_AUTO,
// metadata values 1 and false, wrap TW_CLAMP_TO_EDGE both ways unless asked otherwise, TF_LINEAR
// filters, made at once; described by
// TextureFileMetadata, or TextureFilePremultiplyAlphaMetadata when premultiplied), made from the
// decoded pixels. A file that failed to decode gives the texture as a failed creation leaves it (no
// pixels, the error logged by the texture).
#include <memory>
#include <string>

#include "platform/corelib/services/service_value.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/image_decoding.h"

namespace glimmora::render {

struct TextureRequestFlags {
  bool premultiplied = false;
  bool keepSource = false;
  // Both directions; the image loading service asks for TW_CLAMP_TO_BORDER.
  tamrixcore::TextureWrap wrap = tamrixcore::TW_CLAMP_TO_EDGE;
  // Marks the texture JT_SYNCHRONOUS (decoded at once where it was asked for).
  bool synchronous = false;
};

class DecodedTexture : public corelib::ServicePayload {
 public:
  DecodedTexture(std::string path, TextureRequestFlags flags, tamrixcore::DecodedImage image,
                 corelib::PayloadPtr token = nullptr)
      : path_(std::move(path)),
        flags_(flags),
        image_(std::make_shared<tamrixcore::DecodedImage>(std::move(image))),
        token_(std::move(token)) {}

  value::NativePtr MakeOnScriptThread() const override;

  const std::string& Path() const { return path_; }
  // The decoded picture, until the texture is made.
  const tamrixcore::DecodedImage* Image() const { return image_.get(); }

 private:
  std::string path_;
  TextureRequestFlags flags_;
  // Handed to the texture made on the script thread, which takes the pixels over: delivered once.
  mutable std::shared_ptr<tamrixcore::DecodedImage> image_;
  // The request's in-flight count of the loader that asked (textureloader.h), let go once delivered.
  mutable corelib::PayloadPtr token_;
};

}  // namespace glimmora::render
