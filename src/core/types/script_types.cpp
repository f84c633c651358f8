#include "core/types/script_types.h"

#include <string_view>
#include <utility>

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

using CatalogueEntry = std::pair<std::string_view, ClassPtr ScriptTypeCatalogue::*>;
// The catalogue map's entries, in catalogue order; the reference type's name stands between the two.
constexpr CatalogueEntry kEntriesBeforeReferenceName[] = {
    {"BaseType", &ScriptTypeCatalogue::BaseType},
    {"ComboType", &ScriptTypeCatalogue::ComboType},
    {"CheckBoxType", &ScriptTypeCatalogue::CheckBoxType},
    {"ImageButtonType", &ScriptTypeCatalogue::ImageButtonType},
    {"ArrayType", &ScriptTypeCatalogue::ArrayType},
    {"FilePathArrayType", &ScriptTypeCatalogue::FilePathArrayType},
    {"IntType", &ScriptTypeCatalogue::IntType},
    {"FloatType", &ScriptTypeCatalogue::FloatType},
    {"FilePathType", &ScriptTypeCatalogue::FilePathType},
    {"FloatArrayType", &ScriptTypeCatalogue::FloatArrayType},
    {"ReferenceType", &ScriptTypeCatalogue::ReferenceType},
};
constexpr CatalogueEntry kEntriesAfterReferenceName[] = {
    {"ReferenceArrayType", &ScriptTypeCatalogue::ReferenceArrayType},
    {"BoolType", &ScriptTypeCatalogue::BoolType},
    {"StringType", &ScriptTypeCatalogue::StringType},
    {"AnyType", &ScriptTypeCatalogue::AnyType},
    {"AnyArrayType", &ScriptTypeCatalogue::AnyArrayType},
    {"NoneType", &ScriptTypeCatalogue::NoneType},
    {"NotNullType", &ScriptTypeCatalogue::NotNullType},
    {"ExecPinType", &ScriptTypeCatalogue::ExecPinType},
    {"ScriptInsRefType", &ScriptTypeCatalogue::ScriptInsRefType},
    {"CameraPostEffectRefType", &ScriptTypeCatalogue::CameraPostEffectRefType},
    {"ComponentType", &ScriptTypeCatalogue::ComponentType},
    {"TexWrapType", &ScriptTypeCatalogue::TexWrapType},
    {"TexFilterType", &ScriptTypeCatalogue::TexFilterType},
    {"TexUsageType", &ScriptTypeCatalogue::TexUsageType},
    {"TexPixelFormatType", &ScriptTypeCatalogue::TexPixelFormatType},
    {"ClassifyType", &ScriptTypeCatalogue::ClassifyType},
    {"PlayType", &ScriptTypeCatalogue::PlayType},
    {"PathType", &ScriptTypeCatalogue::PathType},
    {"MatPathType", &ScriptTypeCatalogue::MatPathType},
    {"Tex2DPathType", &ScriptTypeCatalogue::Tex2DPathType},
    {"TexCubePathType", &ScriptTypeCatalogue::TexCubePathType},
    {"FboPathType", &ScriptTypeCatalogue::FboPathType},
    {"AudioPathType", &ScriptTypeCatalogue::AudioPathType},
    {"ImageFileFilterType", &ScriptTypeCatalogue::ImageFileFilterType},
    {"DirectoryFileFilterType", &ScriptTypeCatalogue::DirectoryFileFilterType},
    {"Face106Type", &ScriptTypeCatalogue::Face106Type},
    {"IrisType", &ScriptTypeCatalogue::IrisType},
    {"Advance134Type", &ScriptTypeCatalogue::Advance134Type},
    {"FaceAttributeType", &ScriptTypeCatalogue::FaceAttributeType},
    {"CollisionDataType", &ScriptTypeCatalogue::CollisionDataType},
    {"BlueTextureEntity", &ScriptTypeCatalogue::BlueTextureEntity},
    {"BlueMaterialEntity", &ScriptTypeCatalogue::BlueMaterialEntity},
    {"BlueprintType", &ScriptTypeCatalogue::BlueprintType},
    {"EventDelegateType", &ScriptTypeCatalogue::EventDelegateType},
};

TablePtr CatalogueMap(const ScriptTypeCatalogue& c) {
  TablePtr map = Table::Make();
  for (const auto& [key, member] : kEntriesBeforeReferenceName) map->rawset(key, Value(c.*member));
  map->rawset("ReferenceTypeName", Value(ReferenceTypeName));
  for (const auto& [key, member] : kEntriesAfterReferenceName) map->rawset(key, Value(c.*member));
  return map;
}

ScriptTypeCatalogue Build() {
  ScriptTypeCatalogue c;
  DefineValueTypes(c);
  DefineChoiceTypes(c);
  DefineListTypes(c);
  DefineReferenceTypes(c);
  c.FilePathType = DefineFilePathType(c.BaseType);
  pins::DefineMarkerTypes(c);
  c.AnyArrayType = pins::DefineAnyArrayType(c.BaseType, c.AnyType);
  pins::DefinePinChoiceTypes(c);
  pins::DefinePinPathTypes(c);
  c.BlueprintType = pins::DefineBlueprintType(c.BaseType);
  c.EventDelegateType = pins::DefineEventDelegateType(c.BaseType);

  c.table = CatalogueMap(c);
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
