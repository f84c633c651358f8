#pragma once
// The face morph's pictures by number (from 1): each picture's image (a pixel stream that reports
// its size) and its 258-number landmark list (defined.h). The renderers keep a store of each, filled
// by the caller (SetMorphTextureInfos) or from the host bridge, which is asked only for what the
// store lacks: an answer, or the host's having none (kept as a null image or an empty list, and
// logged once), stays in the store until the next timeline empties it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::avatar::facemorph {

using MorphImages = std::map<std::int64_t, tamrixcore::PixelStreamPtr>;
using MorphLandmarks = std::map<std::int64_t, std::vector<float>>;

struct MorphPicture {
  tamrixcore::PixelStreamPtr image;  // null when the host has none
  std::vector<float> landmarks;      // empty when the host has none
};

// The picture from the stores, the host asked (GetMorphTexture, GetMorphLandmarks) for what they
// lack; `who` names the renderer in the log line of a picture the host has nothing of.
MorphPicture FetchMorphPicture(host::BridgeModule& bridge, std::int64_t picture, MorphImages& images,
                               MorphLandmarks& landmarks, const std::string& who);

// A slot's texture made from an image stream: writable, clamped, linear, filled from the stream;
// null for a stream that is not well formed.
tamrixcore::TexturePtr MakeSlotTexture(const tamrixcore::PixelStreamPtr& image);

// A static texture from an image file (the format the file's, clamped, linear, its decoded pixels
// kept so that callers can read its image stream); null without a path or for a file that cannot be
// read.
tamrixcore::TexturePtr LoadMorphTexture(const corelib::IFileSystem& files, const std::string& path);

// The image stream of a loaded texture (its kept pixels, RGBA); null when it kept none.
tamrixcore::PixelStreamPtr SourceStreamOf(const tamrixcore::TexturePtr& texture);

}  // namespace glimmora::avatar::facemorph
