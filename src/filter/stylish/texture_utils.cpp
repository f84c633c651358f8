/*
 * Finds file extensions and loads images as textures for the filters and their script module.
 * LoadTexture checks the path, resolves it through the file service and only then creates the
 * texture, so null means the path failed, not the image.
 */
#include "filter/stylish/texture_utils.h"

#include "core/logging.h"
#include "filter/script_path.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::filter {

// A dot at the very end is passed over for an earlier one: "a.b." gives ".b.", while ".png" gives
// nothing.
std::optional<std::string> GetExtension(std::string_view fileName) {
  for (std::size_t dot = fileName.rfind('.'); dot != std::string_view::npos && dot > 0;
       dot = fileName.rfind('.', dot - 1)) {
    if (dot + 1 < fileName.size()) return std::string(fileName.substr(dot));
    if (dot == 0) break;
  }
  return std::nullopt;
}

// Case counts, so "a.PNG" is no image.
bool IsImage(std::string_view fileName) {
  const std::optional<std::string> extension = GetExtension(fileName);
  return extension && (*extension == ".png" || *extension == ".jpeg" || *extension == ".jpg");
}

tamrixcore::TexturePtr LoadTexture(const corelib::IFileSystem& files, const std::string& path) {
  if (AbsoluteOrClimbing(path)) {
    core::ERROR("utils.LoadTexture: the image path " + path + " is absolute or leaves its folder; refused");
    return nullptr;
  }
  const std::optional<std::string> full = files.PathAssembly(path);
  if (!full) return nullptr;  // the file service has logged why
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, *full));
  // The job type is set before CreateResource, which starts the load.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

}  // namespace glimmora::filter
