#pragma once
// The material creators of the avatar's material families: small objects registered under the
// script paths of the Materials table (defined.h), made afresh for every material assignment. Each
// answers SetupMaterial(mesh node, item type): it sets the node's material file (SetMaterialPath)
// and, for the fabric, hair and skin families, registers the parameter slots its shaders use and
// records the family's own uniform values on the node.
//
// Every slot a creator registers is published in the runtime's shader-entity vocabulary under its
// own name, but "TEXTURE_BECKMANN", which is published as BECKMANN_TEX. A creator registers each
// slot with its own kind at every run (the families disagree on some: the hair family's uniform
// METALLIC_VALUE is the fabric family's internal one); a slot keeps its number whatever its kind.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::avatar::halvine3d {

class MeshNode;

// What a creator registers its slots with.
struct CreatorContext {
  tamrixcore::IMaterialSystem& materials;
  tamrixcore::ShaderEntity& vocabulary;
};

class CreatorScript {
 public:
  virtual ~CreatorScript() = default;
  virtual void SetupMaterial(MeshNode& node, const std::string& itemType) = 0;
};

// The creator registered under a script path, made afresh; null for a path that names none.
std::unique_ptr<CreatorScript> LoadCreatorScript(std::string_view path, const CreatorContext& context);

// The script paths that name a creator, in the order of the Materials table (each once).
std::vector<std::string_view> CreatorScriptPaths();

}  // namespace glimmora::avatar::halvine3d
