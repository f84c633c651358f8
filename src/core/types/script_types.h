#pragma once
// ScriptTypes: the catalogue of member descriptor and pin type classes, made when core installs.
//
// Every class is registered with the RttiManager under its stored name (the names travel in scene
// bundles and blueprint data, so they are exact, misspellings included: "NotNuLLType",
// "TexWarpType", "TexPixelformatType", "BluePrintType", "ReferenceReflector", "ReferenceArray").
// `table` maps each catalogue key to its class record, in catalogue order; the key
// "ReferenceTypeName" holds the text "reference", the type name under which bundles store a
// reference.
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types {

struct ScriptTypeCatalogue {
  // Value, choice, list, path and reference descriptors.
  ClassPtr BaseType, ComboType, CheckBoxType, ImageButtonType, ArrayType, FilePathArrayType, IntType,
      FloatType, FilePathType, FloatArrayType, ReferenceType, ReferenceArrayType, BoolType, StringType;
  // Blueprint pin types.
  ClassPtr AnyType, AnyArrayType, NoneType, NotNullType, ExecPinType, ScriptInsRefType,
      CameraPostEffectRefType, ComponentType, TexWrapType, TexFilterType, TexUsageType, TexPixelFormatType,
      ClassifyType, PlayType, PathType, MatPathType, Tex2DPathType, TexCubePathType, FboPathType,
      AudioPathType, ImageFileFilterType, DirectoryFileFilterType, Face106Type, IrisType, Advance134Type,
      FaceAttributeType, CollisionDataType, BlueTextureEntity, BlueMaterialEntity, BlueprintType,
      EventDelegateType;
  // Catalogue key -> class record (and "ReferenceTypeName" -> "reference").
  TablePtr table;
};

inline constexpr std::string_view ReferenceTypeName = "reference";

// The catalogue; core::Install defines and registers every class (a first call elsewhere would).
const ScriptTypeCatalogue& ScriptTypes();

// The editor build hands over its texture definitions (values first, names second) for the four
// texture choice types; outside the editor they carry no choice data.
struct TextureChoiceDefinitions {
  Values wrapValues, wrapNames;
  Values filterValues, filterNames;
  Values usageValues, usageNames;
  Values pixelFormatValues, pixelFormatNames;
};
void ApplyEditorTextureChoices(const TextureChoiceDefinitions& definitions);

}  // namespace glimmora::core::types
