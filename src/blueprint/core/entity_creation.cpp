#include "blueprint/core/entity_creation.h"

#include <memory>
#include <optional>
#include <string>

#include "blueprint/utility/blue_utility.h"
#include "core/value/text_form.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"

namespace glimmora::blueprint {

namespace {

std::optional<std::string> Assembled(const core::Value& path) {
  if (path.isAbsent()) return std::nullopt;
  return corelib::IFileSystem::Instance().PathAssembly(core::ToText(path));
}

}  // namespace

core::Value CreateMaterial(const core::Value&, const core::Value& metadata, const core::Values&) {
  std::optional<std::string> path = Assembled(metadata);
  if (!path) return {};
  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(*path));
  material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  material->CreateResource();
  return core::Value(material);
}

core::Value CreateTexture(const core::Value&, const core::Value& metadata, const core::Values& more) {
  std::optional<std::string> path = Assembled(metadata);
  if (!path) return {};
  return core::Value(BlueUtility::CreateEntity(*path, BlueUtility::ExtensionOf(*path),
                                               BlueUtility::TextureSettings::FromValues(more)));
}

}  // namespace glimmora::blueprint
