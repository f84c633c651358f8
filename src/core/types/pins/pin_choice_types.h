#pragma once
// Choice pin types, all extensions of ComboType used as type records: ComponentType, PlayType,
// ClassifyType (its users give an unnamed extension per node its own choices) and the texture
// choices TexWrapType ("TexWarpType"), TexFilterType, TexUsageType and TexPixelFormatType
// ("TexPixelformatType"), which carry choices only in the editor build.
#include <cstdint>

#include "core/object_model.h"
#include "core/types/script_types.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

// The engine's component play directions.
inline constexpr std::int64_t PT_FORWARD = 0;
inline constexpr std::int64_t PT_BACKWARD = 1;

// The catalogue's choice pin types, over its ComboType.
void DefinePinChoiceTypes(ScriptTypeCatalogue& catalogue);

}  // namespace glimmora::core::types::pins
