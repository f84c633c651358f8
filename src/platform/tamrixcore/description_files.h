#pragma once
// The two description files of the engine, JSON documents (docs/formats.md):
// - a texture description ("<image>.meta"): how the image beside it is loaded;
// - a render-target file (".fbo"): size or view fraction, swap tag, attachments.
// Both are read through the resource system's paths; a missing or broken file is a logged error and
// an absent result.
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

// The texture-file description that a texture description file gives for its image.
std::shared_ptr<TextureFileMetadata> ReadTextureDescription(const std::string& path);

struct RenderTargetFile {
  RenderTargetType type = RT_RENDER_TARGET_2D;
  SwapTag swap = ST_SWAP_UNIQUE;
  maths::vector2 size{0.0f};   // pixels, when given
  maths::vector2 scale{0.0f};  // fraction of the view, when given instead: the target follows the view
  std::vector<PixelFormat> colors{PF_R8G8B8A8};
  bool depth = false;
};
std::optional<RenderTargetFile> ReadRenderTargetFile(const std::string& path);

}  // namespace glimmora::tamrixcore
