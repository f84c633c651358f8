#include "core/types/pins/pin_path_types.h"

#include "core/types/descriptor.h"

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

PinPathTypes DefinePinPathTypes(const ClassPtr& baseType) {
  PinPathTypes t;
  t.path = Extend(baseType, "PathType");
  DefFileTypes(*t.path);
  t.matPath = WithFileTypes(t.path, "MatPathType", Texts({"mat"}));
  Value images = Texts({"jpg", "png", "tga", "jpeg", "bmp", "JPG", "PNG", "TGA", "JPEG", "BMP"});
  t.tex2DPath = WithFileTypes(t.path, "Tex2DPathType", images);
  t.texCubePath = WithFileTypes(t.path, "TexCubePathType", Texts({"hdr"}));
  t.fboPath = WithFileTypes(t.path, "FboPathType", Texts({"fbo"}));
  t.audioPath = WithFileTypes(t.path, "AudioPathType", Texts({"mp3", "ogg"}));
  t.directoryFileFilter = Extend(baseType, "DirectoryFileFilterType");
  DefFileTypes(*t.directoryFileFilter);
  t.imageFileFilter = WithFileTypes(t.directoryFileFilter, "ImageFileFilterType", images);  // the same list
  return t;
}

}  // namespace glimmora::core::types::pins
