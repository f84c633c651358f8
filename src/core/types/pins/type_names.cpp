#include "core/types/pins/type_names.h"

#include "core/object_model.h"
#include "core/types/type_tests.h"
#include "value/text_form.h"

namespace glimmora::core::types::pins {

std::string DisplayName(const Value& type) {
  // A type that answers no text (the abstract blueprint type has no class name) shows its type name.
  Value shown = CallIfAnswers(type, "GetDisplayName");
  if (shown.isString()) return *shown.asString();
  return GetTypeNameText(type);
}

std::string GetRealTypeName(const Value& type) {
  if (Answers(type, "GetClassId")) {
    Value id = CallIfAnswers(type, "GetClassId");
    if (id.isString()) return *id.asString();
  }
  return GetTypeNameText(type);
}

}  // namespace glimmora::core::types::pins
