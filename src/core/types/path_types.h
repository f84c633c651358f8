#pragma once
// FilePathType: a file path member. Its filter (a list of extensions, or a native type record whose
// files the editor offers) is answered by GetFileFilter; GetFileType answers the fixed list of
// file types "jpg", "png", "fbo", "bmp", "tga", "frameani", whatever the filter.
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types {

ClassPtr DefineFilePathType(const ClassPtr& baseType);  // "FilePathType"

}  // namespace glimmora::core::types
