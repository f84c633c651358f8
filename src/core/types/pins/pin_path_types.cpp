#include "core/types/pins/pin_path_types.h"

#include "core/types/descriptor.h"
#include "core/types/script_types.h"

namespace glimmora::core::types::pins {

namespace {

void DefFileTypes(ClassRecord& cls) {
  detail::DefFieldSetter(cls, "SetFileType", "fileType");
  detail::DefFieldGetter(cls, "GetFileType", "fileType");
}

ClassPtr WithFileTypes(const ClassPtr& base, std::string_view name, Value list) {
  ClassPtr cls = Extend(base, name);
  CallMethod(Value(cls), "SetFileType", {std::move(list)});
  return cls;
}

Value Texts(std::initializer_list<const char*> texts) {
  auto list = Table::Make();
  for (const char* t : texts) list->push(Value(t));
  return Value(list);
}

}  // namespace

void DefinePinPathTypes(ScriptTypeCatalogue& c) {
  const ClassPtr& baseType = c.BaseType;
  c.PathType = Extend(baseType, "PathType");
  DefFileTypes(*c.PathType);
  c.MatPathType = WithFileTypes(c.PathType, "MatPathType", Texts({"mat"}));
  Value images = Texts({"jpg", "png", "tga", "jpeg", "bmp", "JPG", "PNG", "TGA", "JPEG", "BMP"});
  c.Tex2DPathType = WithFileTypes(c.PathType, "Tex2DPathType", images);
  c.TexCubePathType = WithFileTypes(c.PathType, "TexCubePathType", Texts({"hdr"}));
  c.FboPathType = WithFileTypes(c.PathType, "FboPathType", Texts({"fbo"}));
  c.AudioPathType = WithFileTypes(c.PathType, "AudioPathType", Texts({"mp3", "ogg"}));
  c.DirectoryFileFilterType = Extend(baseType, "DirectoryFileFilterType");
  DefFileTypes(*c.DirectoryFileFilterType);
  c.ImageFileFilterType =
      WithFileTypes(c.DirectoryFileFilterType, "ImageFileFilterType", images);  // the same list
}

}  // namespace glimmora::core::types::pins
