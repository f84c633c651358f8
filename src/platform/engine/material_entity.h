#pragma once
// MaterialEntity: a material from a file (PathMetadata) or from text (StringBufferMetadata), with
// parameter values and textures by slot. The material's file format and its shaders belong to the GPU
// side; the object model keeps the source and the values that callers set.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "platform/engine/resource_entity.h"
#include "platform/engine/texture_entity.h"

namespace glimmora::engine {

class MaterialEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  // The material file, or empty for a material made from text.
  const std::string& GetPath() const { return path_; }
  const std::string& GetText() const { return text_; }
  // The path compared without its prefix ("comm:a/b.mat" matches "a/b.mat" and itself).
  bool MatchesPath(std::string_view path) const;

  // A texture for a slot, from its description: made at once when the material exists, else when
  // it is created.
  bool PushTextureMetadata(int slot, const MetadataPtr& description);
  void SetTexture(int slot, const TexturePtr& texture);
  TexturePtr GetTexture(int slot) const;
  const std::map<int, TexturePtr>& Textures() const { return textures_; }

  // A copy of the value goes into the slot; a name is turned into its uniform slot.
  void SetParameter(int slot, core::Value value);
  void SetParameter(std::string_view name, core::Value value);
  core::Value GetParameter(int slot) const;
  // The shader the material draws with: empty until one is chosen with ChangeShaderPath (the
  // stand-in reads no material files).
  const std::string& GetShaderPath() const { return shaderPath_; }
  void ChangeShaderPath(std::string path) { shaderPath_ = std::move(path); }
  const std::map<int, core::Value>& Parameters() const { return parameters_; }

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;

 private:
  void MakeTexture(int slot, const MetadataPtr& description);
  std::string path_;
  std::string text_;
  std::string shaderPath_;
  std::vector<std::pair<int, MetadataPtr>> pendingTextures_;
  std::map<int, TexturePtr> textures_;
  std::map<int, core::Value> parameters_;
};

using MaterialPtr = std::shared_ptr<MaterialEntity>;

// The path without a "prefix:" in front.
std::string_view StripPathPrefix(std::string_view path);

}  // namespace glimmora::engine
