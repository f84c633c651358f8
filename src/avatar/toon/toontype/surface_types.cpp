// The nine surface types: the images of their diffuse colour, shadow tone ("TEXTURE_SKIN"), rim light
// and, for cloth and hair, specular mask, with the colours, powers and gamma they set. Every type
// lists its properties in one order; those without a specular mask leave out "TEXTURE_SPECSAMPLER"
// and "Specular_Power".
#include <array>
#include <optional>
#include <string>

#include "avatar/toon/toondefined.h"
#include "avatar/toon/toontype/toon_types.h"

namespace glimmora::avatar::toon {
namespace {

// Image fields are bare file names, to which Image adds the folder. `shaderType` must be a name in
// the shader type table, or ToonTypes::Get raises an error while the surface type is being built.
struct SurfaceTypeRow {
  const char* name;
  const char* shaderType;
  const char* diffuse;
  const char* skin;
  const char* specular;  // null: no specular mask and no "Specular_Power"
  double specularPower;
  double falloffPower;
};

// As with the shader types, the size must match the number of rows. Rows may share an image and
// differ in shader: eyebase and eyeline both use eyeline_00.tga.
constexpr std::array<SurfaceTypeRow, 9> kSurfaceTypes = {{
    {"body", "chara_fuku_ds", "body_01.tga", "FO_CLOTH1.tga", "body_01_SPEC.tga", 20, 0.3},
    {"hair", "chara_hair_ds", "hair_01.tga", "FO_CLOTH1.tga", "hair_01_SPEC.tga", 20, 0.3},
    {"face", "chara_hada", "face_00.tga", "FO_SKIN1.tga", nullptr, 0, 1.0},
    {"skin1", "chara_hada", "skin_01.png", "FO_SKIN1.tga", nullptr, 0, 1.0},
    {"eyebase", "chara_eye", "eyeline_00.tga", "FO_SKIN1.tga", nullptr, 0, 1.0},
    {"eyeline", "chara_eyelash_blend", "eyeline_00.tga", "FO_SKIN1.tga", nullptr, 0, 1.0},
    {"eye_l1", "chara_eye_blend", "eye_iris_L_00.tga", "FO_SKIN1.tga", nullptr, 0, 1.0},
    {"eye_r1", "chara_eye_blend", "eye_iris_R_00.tga", "FO_SKIN1.tga", nullptr, 0, 1.0},
    {"mat_cheek", "chara_akarami_blend", "cheek_00.tga", "FO_SKIN1.tga", nullptr, 0, 1.0},
}};

value::Value Property(const char* slot, const char* kind, value::Value stored) {
  return value::Value(value::Table::List({value::Value(slot), value::Value(kind), std::move(stored)}));
}

value::Value Image(const char* file) {
  return value::Value(std::string(toondefined::kImageFolder) + file);
}

value::Value White() {
  const value::Value one = value::Value::number(1);
  return value::Value(value::Table::List({one, one, one, one}));
}

// A list of one number, the form in which `Specular_Power` and `Gamma_Value` are stored.
value::Value OneElement(double v) {
  return value::Value(value::Table::List({value::Value::number(v)}));
}

// The order of the pushes is the order of the list. A type with a specular mask gets nine
// properties and one without gets seven, so later entries move: `Main_Color` is fifth for body but
// fourth for face.
value::TablePtr Define(const SurfaceTypeRow& row, ToonTypes& types) {
  value::Values properties;
  properties.push_back(Property("TEXTURE_DIFFUSE", "2d", Image(row.diffuse)));
  properties.push_back(Property("TEXTURE_SKIN", "2d", Image(row.skin)));
  properties.push_back(Property("TEXTURE_RIM", "2d", Image("FO_RIM1.tga")));
  if (row.specular) properties.push_back(Property("TEXTURE_SPECSAMPLER", "2d", Image(row.specular)));
  properties.push_back(Property("Main_Color", "color", White()));
  properties.push_back(Property("Shadow_Color", "color", White()));
  // Tested on the mask, not on the power, so the 0 in rows without a mask is never written.
  if (row.specular) properties.push_back(Property("Specular_Power", "vec1", OneElement(row.specularPower)));
  properties.push_back(Property("Gamma_Value", "vec1", OneElement(toondefined::gammavalue)));
  properties.push_back(Property("FallofPower_Value", "vec1", value::Value::number(row.falloffPower)));

  value::TablePtr type = value::Table::Make();
  // Calls back into the ToonTypes that is asking for this type, so face and skin1 share one
  // chara_hada table. What is stored is the whole shader type, so its include text lies under
  // `Shader`, `Shader`, `IncludeStr`.
  type->rawset("Shader", value::Value(types.Get(row.shaderType)));
  type->rawset("Properties", value::Value(value::Table::List(properties)));
  return type;
}

}  // namespace

value::TablePtr DefineSurfaceType(std::string_view name, ToonTypes& types) {
  for (const SurfaceTypeRow& row : kSurfaceTypes)
    if (name == row.name) return Define(row, types);
  return nullptr;
}

}  // namespace glimmora::avatar::toon
