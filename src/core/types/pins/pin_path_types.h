#pragma once
// Path pin types: PathType and its extensions with fixed file types (MatPathType, Tex2DPathType,
// TexCubePathType, FboPathType, AudioPathType), and DirectoryFileFilterType with ImageFileFilterType.
// SetFileType stores a list on the receiver (on a class record: for all its objects and unnamed
// extensions); GetFileType answers it.
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

// The catalogue's path pin types, over its BaseType.
void DefinePinPathTypes(ScriptTypeCatalogue& catalogue);

}  // namespace glimmora::core::types::pins
