#pragma once
// The textures the video template makes of what the host hands: over a GL texture of the host's (the
// host keeps it; the texture holds its id and size), or of a pixel stream (static usage, mipmaps,
// clamped on both axes, linear magnification, linear-between-mip-levels minification), and the two
// built-in pictures of a mask sequence. All are made at once, to draw in the same frame.
#include <cstdint>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::templates::wemba {

tamrixcore::TexturePtr TextureOverHostId(std::int64_t hostId, maths::vector2 size);
tamrixcore::TexturePtr TextureOfStream(const tamrixcore::PixelStream& stream);
// A picture of one colour (clamped, linear): the empty mask (4 x 1 luminance 0) and the default
// picture (32 x 1 RGBA (0, 0, 0, 0)).
tamrixcore::TexturePtr FlatTexture(int width, int height, tamrixcore::PixelFormat format,
                                   std::vector<std::uint8_t> pixels);
// The two built-in pictures of a mask sequence, made anew: the empty mask and the default picture.
tamrixcore::TexturePtr EmptyMaskTexture();
tamrixcore::TexturePtr DefaultPicture();
// A picture file read at once (clamped, linear); null (logged) when it cannot be read.
tamrixcore::TexturePtr FileTexture(const std::string& path);

}  // namespace glimmora::templates::wemba
