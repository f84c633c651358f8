#include "value/native_object.h"

#include "value/native_type_record.h"

namespace glimmora::value {

std::string NativeObject::GetTypeName() const {
  const NativeTypeRecord* type = RTTI();
  return type ? type->name() : std::string();
}

TypeId NativeObject::GetTypeID() const {
  const NativeTypeRecord* type = RTTI();
  return type ? type->id() : 0;
}

NativeTypeRecord::NativeTypeRecord(std::string name, const NativeTypeRecord* base, Factory factory)
    : name_(std::move(name)),
      id_(static_cast<TypeId>(detail::Fnv1a(name_))),
      base_(base),
      factory_(std::move(factory)) {}

NativeTypeRecord::NativeTypeRecord(std::string name, const NativeTypeRecord* base, PlainFactory factory)
    : NativeTypeRecord(std::move(name), base, Factory()) {
  if (!factory) return;
  factory_ = [plain = std::move(factory)](const NativePtr& host, bool deactive,
                                          std::string_view staticId) -> NativePtr {
    NativePtr made = plain(host, deactive);
    if (made && !staticId.empty()) made->AssignStaticID(staticId);
    return made;
  };
}

bool NativeTypeRecord::isType(const NativeTypeRecord& other) const {
  for (const NativeTypeRecord* t = this; t; t = t->base_)
    if (t == &other || t->id_ == other.id_) return true;
  return false;
}

bool NativeTypeRecord::isTypeOrDriverType(TypeId other) const {
  for (const NativeTypeRecord* t = this; t; t = t->base_)
    if (t->id_ == other) return true;
  return false;
}

}  // namespace glimmora::value
