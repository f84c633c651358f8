#pragma once
// The material text format (docs/formats.md, "Materials"): include lines, lighting lines and one or
// more "#MATERIAL_DEFINE name" ... "#END_DEFINE" blocks with render state, shader part lists and
// parameter defaults. Parsing is pure: it reads no files. Assembling the shader sources from the
// included shader files is a second step (material_source.h).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "maths/maths.h"
#include "platform/material_text/render_state.h"

namespace glimmora::material_text {

// A parameter default written in the text: a number, a vector of two to four numbers, a whole number
// or a matrix (textures have no default value). The GPU device's uniform values begin with the same
// alternatives in the same order.
using ParameterValue = std::variant<float, maths::vector2, maths::vector3, maths::vector4, int,
                                    maths::Matrix33, maths::Matrix44>;

struct LightingLine {
  std::string keyword;   // "#LIGHTING_AMBIENT_FORWARD_SINGLE", ...
  std::string material;  // the define it names
};

// A parameter the material declares in its PARAMETERS block, with its kind: a float, a vector of two
// to four floats, a float held in a range, or a 2D or cube texture (textures have no default value).
enum class ParameterKind { Float, Vec2, Vec3, Vec4, FloatRange, Texture2D, TextureCube };

struct DeclaredParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Float;
  float floor = 0.0f;  // the range of a FloatRange
  float ceil = 0.0f;
};

struct MaterialDefine {
  std::string name;
  RenderState state;
  std::vector<std::string> vertex_parts;  // shader function names, called in order by main()
  std::vector<std::string> fragment_parts;
  std::vector<std::pair<std::string, ParameterValue>> defaults;  // PARAMETERS block: values set at creation
  std::vector<DeclaredParameter> declared;                       // PARAMETERS block: every item, in order
};

struct MaterialDefinition {
  std::vector<std::string> includes;  // shader file paths, in order
  std::vector<LightingLine> lighting;
  std::vector<MaterialDefine> defines;
  bool output = false;  // "#OUTPUT TRUE"; recorded, the forward device draws alike either way
};

// Parses material text; `source` names it in messages (the material path). Faults are logged as
// errors with the source and line number, and the answer is nothing.
std::optional<MaterialDefinition> ParseMaterial(std::string_view text, std::string_view source);

}  // namespace glimmora::material_text
