#pragma once
// The editor's material files: `mattool.CreateMat(path)` and the material panel's
// `mat.SaveOneMat(entity[, shaderPath])`, writing our material text (docs/formats.md "Materials",
// "Material files the editor writes"). Paths follow the file utility's rule (a prefixed path of the
// file service or a full path below one of its folders); anything else is refused with a logged
// error and the answer false.
//
//   MaterialTool tool(files, slots);
//   tool.CreateMat("proj:mat/skin.material");            // the editor's starting material
//   entity->ChangeShaderPath("comm:documents/material/flatcolor.material");
//   tool.SaveOneMat(*entity, std::nullopt);               // that material's text, the entity's values
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "value/value.h"

namespace glimmora::editorscripts {

// The text of a material made by CreateMat: one unlit define that draws its diffuse texture.
extern const char* const kNewMaterialText;

class MaterialTool {
 public:
  MaterialTool(corelib::IFileSystem& files, const tamrixcore::IMaterialSystem& slots)
      : files_(files), slots_(slots) {}

  // Writes a new material file (and the folders above it); false when the path cannot be used or a
  // file is there already (it is kept).
  bool CreateMat(const std::string& path) const;
  // Writes the entity's material file: the text of its shader material (the shader path, given to
  // the entity first when there is one) with the entity's number and vector values in the first
  // define's PARAMETERS; false when the entity has no file or either file cannot be used.
  bool SaveOneMat(tamrixcore::MaterialEntity& entity, const std::optional<std::string>& shaderPath) const;

 private:
  std::optional<std::string> FullPath(const std::string& path) const;

  corelib::IFileSystem& files_;
  const tamrixcore::IMaterialSystem& slots_;
};

// A parameter's value as a PARAMETERS item value ("0.5", "1 0 0 1"); none for a value the block
// cannot hold (a texture, a matrix, a text).
std::optional<std::string> ParameterNumbers(const value::Value& value);

// The material text with the items of the first define's PARAMETERS block set: an item of the same
// name takes the new numbers (a RANGE item keeps its range), the others are added after the items
// there; a define without the block gets one before its #END_DEFINE. Text without a define is
// answered unchanged.
std::string WithParameters(std::string_view text,
                           const std::vector<std::pair<std::string, std::string>>& numbers);

// The material text with its relative #include paths made relative to `folder` (a prefixed folder
// ending in "/"), so that the text reads the same shaders from another folder.
std::string AnchoredIncludes(std::string_view text, const std::string& folder);

}  // namespace glimmora::editorscripts
