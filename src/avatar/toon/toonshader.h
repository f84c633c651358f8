#pragma once
// toonshader: the material builder of one toon mesh. From a toon type it writes a material text (the
// type's include text followed by one pass block per render path) and records a value per parameter
// slot (textures, colours, reals), which InitProperty later sets on the mesh's render. Types are
// shared; builders are not: each builder makes its own text and its own textures.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::avatar::toon {

class toonshader {
 public:
  // The builder registers its parameter slots with the engine's material system.
  explicit toonshader(tamrixcore::IMaterialSystem& materials) : materials_(&materials) {}

  struct Property {
    int slot = 0;
    std::string kind;
    value::Value value;  // absent when the kind gives none or the image could not be loaded
  };

  std::optional<std::string> strInclude;
  std::vector<std::string> renderstr;  // pass blocks, in the order added
  std::map<std::string, Property> slots;
  std::optional<std::string> vertexshaderstr, fragshaderstr;  // replace the descriptions' own lists

  // `shaderType`.`Shader` gives `IncludeStr` and `RenderPaths`; `properties` is a list of
  // {slot name, kind, stored value}. Either may be absent, and whatever is missing is skipped.
  void Parse(const value::Value& shaderType, const value::Value& properties);
  void SetIncudeStr(const std::string& text) { strInclude = text; }
  // Appends the pass block of a render path description (its fields are texts, written unchanged).
  void AddRenderStr(const value::Table& description);
  void AddProperties(const value::Value& list);
  // Registers the uniform slot of the name and records kind and value under it; a later property of
  // the same name replaces the record.
  void AddProperty(const std::string& slotName, const std::string& kind, const value::Value& value);
  // "2d": a texture from the path; "vec4" and "color": four components; "vec1": one, from a number
  // or a list's first element; any other kind: none.
  static value::Value GetValByType(const std::string& kind, const value::Value& stored);
  // A texture from the image file (static, automatic format, mipmaps, repeating, linear filters), or
  // null when there is no path or the image cannot be made.
  static tamrixcore::TexturePtr CreateTex(const std::optional<std::string>& path);

  // The include text followed by every pass block; none without include text.
  std::optional<std::string> GetMatSrc() const;
  void InitProperty(tamrixcore::RenderComponent& render) const;
  // Sets the recorded slot of the name to the value; a name not recorded is ignored.
  void SetVal(tamrixcore::RenderComponent& render, const std::string& slotName,
              const value::Value& value) const;
  // The values are set once, by InitProperty; later changes go through the mesh's SetParameter.
  void UpdateProperty(const std::string& /*slotName*/, const value::Value& /*value*/) {}

  void SetVertexShaderStr(const std::string& text) { vertexshaderstr = text; }
  void SetFragShaderStr(const std::string& text) { fragshaderstr = text; }
  const std::optional<std::string>& GetVertexShaderStr() const { return vertexshaderstr; }
  const std::optional<std::string>& GetFragShaderStr() const { return fragshaderstr; }

 private:
  tamrixcore::IMaterialSystem* materials_;
};

}  // namespace glimmora::avatar::toon
