#pragma once
// Path pin types: PathType and its extensions with fixed file types (MatPathType, Tex2DPathType,
// TexCubePathType, FboPathType, AudioPathType), and DirectoryFileFilterType with ImageFileFilterType.
// SetFileType stores a list on the receiver (on a class record: for all its objects and unnamed
// extensions); GetFileType answers it.
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

struct PinPathTypes {
  ClassPtr path, matPath, tex2DPath, texCubePath, fboPath, audioPath, directoryFileFilter, imageFileFilter;
};
PinPathTypes DefinePinPathTypes(const ClassPtr& baseType);

}  // namespace glimmora::core::types::pins
