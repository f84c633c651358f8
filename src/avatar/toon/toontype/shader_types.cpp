// The ten shader types. All have one pass for "LIGHTING_DIRECTION_FORWARD_SINGLE", blend factors
// SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE behind their blend switch, depth testing with LEQUAL, no
// stencil, and the stages of their family: hair-lit (the hair include text and stages) or skin-lit.
#include <array>
#include <string>

#include "avatar/toon/toondefined.h"
#include "avatar/toon/toontype/toon_types.h"

namespace glimmora::avatar::toon {
namespace {

// The row holds what differs between the shader types; Define writes the fields and stages that
// are the same for all ten.
struct ShaderTypeRow {
  const char* name;
  // One flag picks the include text, the direction vertex stage and the lit fragment stage
  // together. It is also true for the fuku types, not just for hair.
  bool hairLit;
  const char* renderName;
  const char* queue;
  const char* colorMask;
  const char* blend;
  const char* cull;
  const char* depthWrites;
};

// Keep the size equal to the number of rows. A missing row would be filled with null pointers, and
// comparing a name with a null `name` in DefineShaderType is undefined.
constexpr std::array<ShaderTypeRow, 10> kShaderTypes = {{
    {"chara_akarami_blend", false, "SimpleDirectionAkaramiBlend", "OPAQUE+3", "COLOR_RGBA", "ALPAH_BLEND",
     "CULL_FACE_BACK", "DEPTH_MASK_OFF"},
    {"chara_eye", false, "SimpleDirectionEye", "OPAQUE", "COLOR_RGBA", "ALPAH_OFF", "CULL_FACE_BACK",
     "DEPTH_MASK_ON"},
    {"chara_eye_blend", false, "SimpleDirectionEyeBlend", "OPAQUE+1", "COLOR_RGBA", "ALPAH_BLEND",
     "CULL_FACE_BACK", "DEPTH_MASK_ON"},
    {"chara_eyelash_blend", false, "SimpleDirectionEyeLashBlend", "OPAQUE+2", "COLOR_RGBA", "ALPAH_BLEND",
     "CULL_FACE_BACK", "DEPTH_MASK_ON"},
    {"chara_fuku", true, "SimpleDirectionFuKu", "OPAQUE", "COLOR_RGBA", "ALPAH_OFF", "CULL_FACE_BACK",
     "DEPTH_MASK_ON"},
    {"chara_fuku_ds", true, "SimpleDirectionFuKuDs", "OPAQUE", "COLOR_RGBA", "ALPAH_OFF", "CULL_FACE_OFF",
     "DEPTH_MASK_ON"},
    {"chara_hada", false, "SimpleDirectionHada", "OPAQUE", "COLOR_RGBA", "ALPAH_OFF", "CULL_FACE_BACK",
     "DEPTH_MASK_ON"},
    {"chara_hada_blend", false, "SimpleDirectionHadaBlend", "TRANSPARENT+1", "COLOR_RGBA", "ALPAH_BLEND",
     "CULL_FACE_BACK", "DEPTH_MASK_ON"},
    {"chara_hair", true, "SimpleDirectionHair", "OPAQUE", "COLOR_RGBA", "ALPAH_OFF", "CULL_FACE_BACK",
     "DEPTH_MASK_ON"},
    {"chara_hair_ds", true, "SimpleDirectionHairDs", "OPAQUE", "COLOR_RGB", "ALPAH_OFF", "CULL_FACE_OFF",
     "DEPTH_MASK_ON"},
}};

// An opening brace, the names in double quotes separated by commas, a closing brace.
std::string StageList(std::initializer_list<const char*> names) {
  std::string list = "{";
  for (const char* name : names) {
    // The list starts as one character, the brace, so a size over 1 means a name is already in it:
    // "A" and "B" give {"A","B"}, with no comma after the brace.
    if (list.size() > 1) list += ",";
    list += std::string("\"") + name + "\"";
  }
  return list + "}";
}

// Builds new tables at each call; it is ToonTypes::Get that keeps and shares them.
value::TablePtr Define(const ShaderTypeRow& row) {
  // This choice, the next one and the one for `IncludeStr` must follow the same flag, or a pass
  // would name stages of one family beside the include text of the other.
  const char* directionStage = row.hairLit ? "CharaHairVertexDir" : "CharaSkinVertexDir";
  const char* fragmentStage = row.hairLit ? "CharaHairSimpleFragment" : "CharaSkinFragment";
  value::TablePtr path = value::Table::Make();
  path->rawset("renderPathName", value::Value("LIGHTING_DIRECTION_FORWARD_SINGLE"));
  path->rawset("renderName", value::Value(row.renderName));
  path->rawset("trasnparentStr", value::Value(row.queue));
  path->rawset("colorModeStr", value::Value(row.colorMask));
  // The factors are written even when the switch is off: chara_eye gives "{ ALPAH_OFF, SRC_ALPHA,
  // ONE_MINUS_SRC_ALPHA, ONE, ONE }".
  path->rawset("alphaModeStr",
               value::Value(std::string("{ ") + row.blend + ", SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }"));
  // For chara_fuku_ds this gives "{ CULL_FACE_OFF, DEPTH_MASK_ON, DEPTH_TEST_ON,
  // DEPTH_FUNCTION_LEQUAL }".
  path->rawset("drawModeStr", value::Value(std::string("{ ") + row.cull + ", " + row.depthWrites +
                                           ", DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }"));
  path->rawset("stencilModeStr", value::Value("{STENCIL_OFF}"));
  path->rawset("vertexShaderStr",
               value::Value(StageList({"Base2DCoordinate", "TransfromWorldPosition", "DirectionLightVertex",
                                       directionStage, "VertexOutput"})));
  path->rawset("fragShaderStr", value::Value(StageList({fragmentStage, "FragmentOutput"})));

  value::TablePtr shader = value::Table::Make();
  shader->rawset("IncludeStr",
                 value::Value(row.hairLit ? toondefined::hair_includeStr() : toondefined::skin_includeStr()));
  // A list even for a single pass, so the pass is its first element.
  shader->rawset("RenderPaths", value::Value(value::Table::List({value::Value(path)})));
  value::TablePtr type = value::Table::Make();
  type->rawset("Shader", value::Value(shader));
  // Empty, but present, so that a shader type has the same two keys as a surface type.
  type->rawset("Properties", value::Value(value::Table::Make()));
  return type;
}

}  // namespace

// Exact, case-sensitive match. Null is an ordinary answer here: ToonTypes::Get then goes on to the
// surface types.
value::TablePtr DefineShaderType(std::string_view name) {
  for (const ShaderTypeRow& row : kShaderTypes)
    if (name == row.name) return Define(row);
  return nullptr;
}

}  // namespace glimmora::avatar::toon
