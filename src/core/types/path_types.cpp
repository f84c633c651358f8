/*
 * Builds the file path descriptor class: new(filter, get, set) keeps the filter for GetFileFilter,
 * and isMemberTypeFilePath replaces the base's false, which is how IsMemberTypeFilePath tells such
 * members apart.
 */
#include "core/types/path_types.h"

#include "core/types/descriptor.h"

namespace glimmora::core::types {

ClassPtr DefineFilePathType(const ClassPtr& baseType) {
  ClassPtr cls = Extend(baseType, "FilePathType");
  detail::DefFieldAccessorInit(*cls, "filter");
  detail::DefFieldGetter(*cls, "GetFileFilter", "filter");
  cls->def("GetFileType", [](const Values&) -> Values {
    return {Value(Table::List(
        {Value("jpg"), Value("png"), Value("fbo"), Value("bmp"), Value("tga"), Value("frameani")}))};
  });
  cls->def("isMemberTypeFilePath", [](const Values&) -> Values { return {Value::boolean(true)}; });
  return cls;
}

}  // namespace glimmora::core::types
