#include "core/types/script_types.h"

#include "core/types/choice_types.h"
#include "core/types/descriptor.h"
#include "core/types/list_types.h"
#include "core/types/path_types.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/pins/delegate_type.h"
#include "core/types/pins/marker_types.h"
#include "core/types/pins/pin_choice_types.h"
#include "core/types/pins/pin_path_types.h"
#include "core/types/reference_types.h"
#include "runtime/runtime.h"

namespace glimmora::core::types {
namespace {

ScriptTypeCatalogue Build() {
  ScriptTypeCatalogue c;
  const ValueTypes values = DefineValueTypes();
  const ChoiceTypes choices = DefineChoiceTypes(values.base);
  const ListTypes lists = DefineListTypes(values.base);
  const ReferenceTypes references = DefineReferenceTypes(values.base);
  c.BaseType = values.base;
  c.BoolType = values.boolean;
  c.StringType = values.text;
  c.IntType = values.integer;
  c.FloatType = values.real;
  c.ComboType = choices.combo;
  c.CheckBoxType = choices.checkBox;
  c.ImageButtonType = choices.imageButton;
  c.ArrayType = lists.array;
  c.FilePathArrayType = lists.filePathArray;
  c.FloatArrayType = lists.floatArray;
  c.FilePathType = DefineFilePathType(values.base);
  c.ReferenceType = references.reference;
  c.ReferenceArrayType = references.referenceArray;

  const pins::MarkerTypes markers = pins::DefineMarkerTypes(values.base);
  c.AnyType = markers.any;
  c.AnyArrayType = pins::DefineAnyArrayType(values.base, markers.any);
  c.NoneType = markers.none;
  c.NotNullType = markers.notNull;
  c.ExecPinType = markers.execPin;
  c.ScriptInsRefType = markers.scriptInsRef;
  c.CameraPostEffectRefType = markers.cameraPostEffectRef;
  const pins::PinChoiceTypes pinChoices = pins::DefinePinChoiceTypes(choices.combo);
  c.ComponentType = pinChoices.component;
  c.TexWrapType = pinChoices.texWrap;
  c.TexFilterType = pinChoices.texFilter;
  c.TexUsageType = pinChoices.texUsage;
  c.TexPixelFormatType = pinChoices.texPixelFormat;
  c.ClassifyType = pinChoices.classify;
  c.PlayType = pinChoices.play;
  const pins::PinPathTypes paths = pins::DefinePinPathTypes(values.base);
  c.PathType = paths.path;
  c.MatPathType = paths.matPath;
  c.Tex2DPathType = paths.tex2DPath;
  c.TexCubePathType = paths.texCubePath;
  c.FboPathType = paths.fboPath;
  c.AudioPathType = paths.audioPath;
  c.ImageFileFilterType = paths.imageFileFilter;
  c.DirectoryFileFilterType = paths.directoryFileFilter;
  c.Face106Type = markers.face106;
  c.IrisType = markers.iris;
  c.Advance134Type = markers.advance134;
  c.FaceAttributeType = markers.faceAttribute;
  c.CollisionDataType = markers.collisionData;
  c.BlueTextureEntity = markers.textureEntity;
  c.BlueMaterialEntity = markers.materialEntity;
  c.BlueprintType = pins::DefineBlueprintType(values.base);
  c.EventDelegateType = pins::DefineEventDelegateType(values.base);

  // The catalogue map, in catalogue order.
  c.table = Table::Make();
  auto put = [&c](std::string_view key, Value v) { c.table->rawset(key, std::move(v)); };
  put("BaseType", Value(c.BaseType));
  put("ComboType", Value(c.ComboType));
  put("CheckBoxType", Value(c.CheckBoxType));
  put("ImageButtonType", Value(c.ImageButtonType));
  put("ArrayType", Value(c.ArrayType));
  put("FilePathArrayType", Value(c.FilePathArrayType));
  put("IntType", Value(c.IntType));
  put("FloatType", Value(c.FloatType));
  put("FilePathType", Value(c.FilePathType));
  put("FloatArrayType", Value(c.FloatArrayType));
  put("ReferenceType", Value(c.ReferenceType));
  put("ReferenceTypeName", Value(ReferenceTypeName));
  put("ReferenceArrayType", Value(c.ReferenceArrayType));
  put("BoolType", Value(c.BoolType));
  put("StringType", Value(c.StringType));
  put("AnyType", Value(c.AnyType));
  put("AnyArrayType", Value(c.AnyArrayType));
  put("NoneType", Value(c.NoneType));
  put("NotNullType", Value(c.NotNullType));
  put("ExecPinType", Value(c.ExecPinType));
  put("ScriptInsRefType", Value(c.ScriptInsRefType));
  put("CameraPostEffectRefType", Value(c.CameraPostEffectRefType));
  put("ComponentType", Value(c.ComponentType));
  put("TexWrapType", Value(c.TexWrapType));
  put("TexFilterType", Value(c.TexFilterType));
  put("TexUsageType", Value(c.TexUsageType));
  put("TexPixelFormatType", Value(c.TexPixelFormatType));
  put("ClassifyType", Value(c.ClassifyType));
  put("PlayType", Value(c.PlayType));
  put("PathType", Value(c.PathType));
  put("MatPathType", Value(c.MatPathType));
  put("Tex2DPathType", Value(c.Tex2DPathType));
  put("TexCubePathType", Value(c.TexCubePathType));
  put("FboPathType", Value(c.FboPathType));
  put("AudioPathType", Value(c.AudioPathType));
  put("ImageFileFilterType", Value(c.ImageFileFilterType));
  put("DirectoryFileFilterType", Value(c.DirectoryFileFilterType));
  put("Face106Type", Value(c.Face106Type));
  put("IrisType", Value(c.IrisType));
  put("Advance134Type", Value(c.Advance134Type));
  put("FaceAttributeType", Value(c.FaceAttributeType));
  put("CollisionDataType", Value(c.CollisionDataType));
  put("BlueTextureEntity", Value(c.BlueTextureEntity));
  put("BlueMaterialEntity", Value(c.BlueMaterialEntity));
  put("BlueprintType", Value(c.BlueprintType));
  put("EventDelegateType", Value(c.EventDelegateType));
  return c;
}

}  // namespace

namespace {

// The runtime's catalogue. Its class records refer to one another (bases, descriptors, choices), so
// when the runtime goes they are emptied: no cycle outlives it.
struct OwnedCatalogue {
  explicit OwnedCatalogue(ScriptTypeCatalogue built) : c(std::move(built)) {}
  OwnedCatalogue(const OwnedCatalogue&) = delete;
  OwnedCatalogue& operator=(const OwnedCatalogue&) = delete;
  ~OwnedCatalogue() {
    if (!c.table) return;
    std::vector<TablePtr> records;
    for (const auto& [key, value] : *c.table)
      if (TablePtr t = value.asTable()) records.push_back(std::move(t));
    for (const TablePtr& t : records) t->clear();
    c.table->clear();
  }
  ScriptTypeCatalogue c;
};

}  // namespace

const ScriptTypeCatalogue& ScriptTypes() {
  static const char key = 0;
  return runtime::Current().Local<OwnedCatalogue>(&key, [] { return Build(); }).c;
}

void ApplyEditorTextureChoices(const TextureChoiceDefinitions& d) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  SetComboData(c.TexWrapType, d.wrapValues, d.wrapNames);
  SetComboData(c.TexFilterType, d.filterValues, d.filterNames);
  SetComboData(c.TexUsageType, d.usageValues, d.usageNames);
  SetComboData(c.TexPixelFormatType, d.pixelFormatValues, d.pixelFormatNames);
}

}  // namespace glimmora::core::types
