#include "blueprint/core/entity_creation.h"

#include <memory>
#include <optional>
#include <string>

#include "blueprint/utility/blue_utility.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

namespace {

std::optional<std::string> Assembled(corelib::IFileSystem& files, const value::Value& path) {
  if (path.isAbsent()) return std::nullopt;
  return files.PathAssembly(value::ToText(path));
}

}  // namespace

value::Value CreateMaterial(corelib::IFileSystem& files, const value::Value& metadata) {
  std::optional<std::string> path = Assembled(files, metadata);
  if (!path) return {};
  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(*path));
  material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  material->CreateResource();
  return value::Value(material);
}

value::Value CreateTexture(corelib::IFileSystem& files, const value::Value& metadata,
                           const value::Values& more) {
  std::optional<std::string> path = Assembled(files, metadata);
  if (!path) return {};
  return value::Value(BlueUtility::CreateEntity(files, *path, BlueUtility::ExtensionOf(*path),
                                                BlueUtility::TextureSettings::FromValues(more)));
}

}  // namespace glimmora::blueprint
