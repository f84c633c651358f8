#pragma once
// The mask texture of the segmentation shells: a texture over a pixel buffer (clamped to its edges on
// both axes, linear filtering), made at once over the shell's first mask stream. Each mask the service
// answers replaces its content, so an effect may bind the texture before the first mask arrives.
// A one-channel mask shows the same value in every channel.
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::detection {

tamrixcore::TexturePtr MakeMaskTexture(const tamrixcore::PixelStream& first);

// Puts the mask into the texture (ChangeTextureBuffer). A mask that is not well formed is refused
// with a logged error and the texture keeps its content.
bool PutMask(tamrixcore::TextureEntity& texture, const tamrixcore::PixelStream& mask);

}  // namespace glimmora::detection
