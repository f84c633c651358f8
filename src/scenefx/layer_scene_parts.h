#pragma once
// What the managers that hold editor scenes for one layer (background, stylish filter, face beauty,
// makeup by type) share: the bundle a package document names, read into the default scene in a given
// mode; the layer's image handed to the bundle's materials under a stage name; and the show switch
// over a bundle's objects.
#include <optional>
#include <string>
#include <string_view>

#include "core/bundle/bundle_system.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::scenefx {

struct EditorPackage {
  std::string folder;  // the package folder as a resource path (with its "/")
  std::string bundle;  // the bundle it names, inside the folder
};

// Whether the document (a package config already read) holds `scene`.
bool HoldsScene(const value::Value& document);
// The folder of the config path and the bundle its document names; nothing (logged with the caller's
// name) when the document has no `scene` text or the bundle lies outside the folder.
std::optional<EditorPackage> PackageOf(runtime::Runtime& runtime, const std::string& path,
                                       const value::Value& document, const std::string& caller);
// The objects of the bundle read into the default scene in the mode (resolved after the package
// folder became the resource path); null, logging "Error!!!!! Scene is nil", when it cannot be read.
value::TablePtr ReadIntoDefaultScene(runtime::Runtime& runtime, const std::string& bundle,
                                     core::bundle::DeserializeMode mode);
// Makes "LAST_QUEUE_TEXTURE" resolve as the stage name and binds the texture to the stage name.
void RedirectAndPush(runtime::Runtime& runtime, std::string_view stageName,
                     const tamrixcore::TexturePtr& texture);
// Binds the texture to the name, leaving the name's redirections as they are.
void PushUnderName(std::string_view name, const tamrixcore::TexturePtr& texture);
// Every object's render shown (hidden) and every camera activated (deactivated).
void ShowObjects(const value::TablePtr& objects, bool show);

}  // namespace glimmora::scenefx
