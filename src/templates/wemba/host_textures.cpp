/*
 * Builds textures from a host GL id, a pixel stream, raw pixels or a file by the same steps: push
 * the metadata that describes the source, set the synchronous job type, create the resource.
 * Pixels held in memory go through Rgba first.
 */
#include "templates/wemba/host_textures.h"

#include <memory>

#include "platform/tamrixcore/metadata.h"

namespace glimmora::templates::wemba {

using namespace tamrixcore;

namespace {

// The texture's RGBA8 pixels of a stream of RGBA, RGB or luminance (L L L 1); empty for another layout.
std::vector<std::uint8_t> Rgba(PixelFormat format, const std::vector<std::uint8_t>& pixels) {
  // PF_AUTO is taken to be RGBA8 already, so both layouts are returned as they came.
  if (format == PF_R8G8B8A8 || format == PF_AUTO) return pixels;
  const std::size_t channels = format == PF_R8G8B8 ? 3 : format == PF_L8 ? 1 : 0;
  if (channels == 0) return {};
  std::vector<std::uint8_t> rgba;
  rgba.reserve(pixels.size() / channels * 4);
  // The bound leaves out a partial last pixel: 7 bytes of RGB give two pixels, 8 bytes. A
  // luminance of 200 becomes 200, 200, 200, 255.
  for (std::size_t i = 0; i + channels <= pixels.size(); i += channels) {
    for (std::size_t c = 0; c < 3; ++c) rgba.push_back(pixels[i + (channels == 1 ? 0 : c)]);
    rgba.push_back(255);
  }
  return rgba;
}

}  // namespace

// The id is narrowed to 32 bits, the width of a GL texture name, so it has to fit that range.
TexturePtr TextureOverHostId(std::int64_t hostId, maths::vector2 size) {
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureResourceMetadata>(size, static_cast<std::uint32_t>(hostId)));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

TexturePtr TextureOfStream(const PixelStream& stream) {
  auto texture = std::make_shared<TextureEntity>();
  // The mipmap flag and the mipmap minification filter belong together: GL treats a texture with
  // that filter but without its mip levels as incomplete.
  texture->PushMetadata(std::make_shared<TextureBufferMetadata>(
      TU_STATIC, 1, true, TW_CLAMP_TO_EDGE, TW_CLAMP_TO_EDGE, TF_LINEAR_MIPMAP_LINEAR, TF_LINEAR, stream.size,
      Rgba(stream.format, stream.pixels)));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

TexturePtr FlatTexture(int width, int height, PixelFormat format, std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureBufferMetadata>(
      TU_STATIC, 1, false, TW_CLAMP_TO_EDGE, TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
      maths::vector2(static_cast<float>(width), static_cast<float>(height)), Rgba(format, pixels)));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

TexturePtr FileTexture(const std::string& path) {
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, path));
  texture->SetJobType(JT_SYNCHRONOUS);
  // Null lets a caller keep the texture it has, as WindowsMaskSequence::Update does.
  if (!texture->CreateResource()) return nullptr;
  return texture;
}

// Rgba widens the four luminance bytes to 16 and sets alpha to 255, so the mask is opaque black,
// while the default picture keeps its alpha of 0.
tamrixcore::TexturePtr EmptyMaskTexture() {
  return FlatTexture(4, 1, tamrixcore::PF_L8, std::vector<std::uint8_t>(4, 0));
}

tamrixcore::TexturePtr DefaultPicture() {
  return FlatTexture(32, 1, tamrixcore::PF_R8G8B8A8, std::vector<std::uint8_t>(32 * 4, 0));
}

}  // namespace glimmora::templates::wemba
