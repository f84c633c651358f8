#pragma once
// The `utils` of the texture filter scripts: file-name extensions and the synchronous load of an
// image into a texture (clamped to the edge, nearest filtering, static, pixel format from the file).
#include <optional>
#include <string>
#include <string_view>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::filter {

// From the last "." that has a character before and after it, to the end; absent without one.
std::optional<std::string> GetExtension(std::string_view fileName);
// The extension is exactly ".png", ".jpeg" or ".jpg".
bool IsImage(std::string_view fileName);
// The texture of the image at `path`, read through the file service: a prefixed path is resolved, and
// a path that is absolute or leaves its folder is refused (logged, null). The texture is answered
// whatever its load gave.
tamrixcore::TexturePtr LoadTexture(const corelib::IFileSystem& files, const std::string& path);

}  // namespace glimmora::filter
