#pragma once
// MaterialEntity: a material from a file (PathMetadata) or from text (StringBufferMetadata), with
// parameter values and textures by slot. The material's file format and its shaders belong to the GPU
// side; the object model keeps the source and the values that callers set, and makes a material from
// a file only when the file is there.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/material_property.h"
#include "platform/tamrixcore/resource_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class IMaterialSystem;

class MaterialEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IResourceEntity::IResourceEntity;

  // The material file, or empty for a material made from text.
  const std::string& GetPath() const { return path_; }
  const std::string& GetText() const { return text_; }
  // The path compared without its prefix ("comm:a/b.mat" matches "a/b.mat" and itself), or the full
  // path the file service assembles from it.
  bool MatchesPath(std::string_view path) const;

  // The shader the material draws with: what its loader found in its source, or what
  // ChangeShaderPath set since. The material's form is version 2 (the stored Version).
  const std::string& GetShaderPath() const { return shaderPath_; }
  // Takes the shader of another material: a material file (".material") that can be read teaches
  // the entity the parameters its first define declares, beside those it knew; another path, or a
  // file that cannot be read, only changes the path.
  void ChangeShaderPath(std::string path);
  static constexpr int kVersion = 2;

  // A texture for a slot, from its description: made at once when the material exists, else when
  // it is created; it keeps its source when the material does.
  bool PushTextureMetadata(int slot, const MetadataPtr& description);
  void SetTexture(int slot, const TexturePtr& texture);
  TexturePtr GetTexture(int slot) const;
  const std::map<int, TexturePtr>& Textures() const { return textures_; }

  // A copy of the value goes into the slot; a name is turned into its uniform slot. A value the render
  // device finds unfit for what the material declares there is refused (logged); the slot keeps its
  // value.
  void SetParameter(int slot, value::Value value);
  void SetParameter(std::string_view name, value::Value value);
  value::Value GetParameter(int slot) const;
  // The parameter of that name as its author left it: the slot's texture entity (which names its
  // file path) when it has one, else its value; absent for a name no material knows.
  value::Value GetParameter(std::string_view name) const;
  const std::map<int, value::Value>& Parameters() const { return parameters_; }

  // The parameters the material's first define declares, by slot (the uniform slot of the name),
  // read when the material is made; a material whose text does not parse declares none.
  using ValueType = MaterialValueType;
  bool HasDefProperty(int slot) const { return properties_.contains(slot); }
  // Whether the material declares a parameter of that name.
  bool hasParameter(std::string_view name) const;
  // The declared property of a slot, or null.
  const MaterialProperty* GetDefProperty(int slot) const;
  const std::map<int, MaterialProperty>& DefProperties() const { return properties_; }

  // Releases the textures the material made from descriptions (not those given with SetTexture).
  void Release() override;
  // Textures made from file descriptions from now on are shared with the other materials that share
  // theirs (the resource system's file textures): the particle systems of one effect naming one
  // picture hold one texture. Off by default: a material makes its own.
  void ShareFileTextures(bool share) { shareFileTextures_ = share; }

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;

 private:
  void MakeTexture(int slot, const MetadataPtr& description);
  // The engine's parameter slots by name.
  IMaterialSystem& Slots() const;
  // Reads the declared parameters from the material's text (material_properties.cpp); with `add`, the
  // text's join those known (taking the text's kind where a name is in both).
  void ReadDeclaredProperties(const std::string& materialText, bool add = false);
  std::map<int, MaterialProperty> properties_;
  std::vector<std::weak_ptr<TextureEntity>> madeTextures_;
  // The file textures this material holds with other materials, by their descriptions.
  std::vector<std::pair<std::string, std::weak_ptr<TextureEntity>>> sharedTextures_;
  bool shareFileTextures_ = false;
  std::string path_;
  std::string text_;
  std::string shaderPath_;
  std::vector<std::pair<int, MetadataPtr>> pendingTextures_;
  std::map<int, TexturePtr> textures_;
  std::map<int, value::Value> parameters_;
};

using MaterialPtr = std::shared_ptr<MaterialEntity>;

// The path without a "prefix:" in front.
std::string_view StripPathPrefix(std::string_view path);

}  // namespace glimmora::tamrixcore
