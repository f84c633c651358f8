#include "core/types/path_types.h"

#include "core/types/descriptor.h"

namespace glimmora::core::types {

using detail::Self;

ClassPtr DefineFilePathType(const ClassPtr& baseType) {
  ClassPtr cls = Extend(baseType, "FilePathType");
  cls->def("new", [](const Values& args) -> Values {
    if (auto self = Self(args)) {
      self->rawset("filter", Arg(args, 1));
      detail::KeepFunction(*self, "get", Arg(args, 2));
      detail::KeepFunction(*self, "set", Arg(args, 3));
    }
    return {};
  });
  cls->def("GetFileFilter", [](const Values& args) -> Values {
    auto self = Self(args);
    return {self ? self->get("filter") : Value()};
  });
  cls->def("GetFileType", [](const Values&) -> Values {
    return {Value(Table::List({Value("jpg"), Value("png"), Value("fbo"), Value("bmp"), Value("tga"), Value("frameani")}))};
  });
  cls->def("isMemberTypeFilePath", [](const Values&) -> Values { return {Value::boolean(true)}; });
  return cls;
}

}  // namespace glimmora::core::types
