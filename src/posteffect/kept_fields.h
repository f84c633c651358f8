#pragma once
// Reads an effect's fields each as one fixed kind. A field that holds another kind (a caller wrote
// a text where a colour belongs) is kept as written and read as the value read last, and the effect
// says so once in the log for that field, until the field holds its kind again. An empty field keeps
// the value read last without a word.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/corelib/log.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

class KeptFields {
 public:
  template <class T, class Reader>
  T Read(EffectHost& host, std::string_view name, T& last, Reader read) {
    const value::Value field = host.Entity().GetParameter(name);
    if (field.isNil()) return last;
    if (auto value = read(field)) {
      last = static_cast<T>(*value);
      told_.erase(std::string(name));
    } else if (told_.insert(std::string(name)).second) {
      corelib::LogWarning("post effect " + host.Entity().GetName() + ": the field " + std::string(name) +
                          " holds a value of another kind; the last good value stays in use");
    }
    return last;
  }
  float Scalar(EffectHost& host, std::string_view name, float& last) {
    return Read(host, name, last, ScalarOf);
  }
  maths::vector2 Vector2(EffectHost& host, std::string_view name, maths::vector2& last) {
    return Read(host, name, last, Vector2Of);
  }
  maths::vector3 Vector3(EffectHost& host, std::string_view name, maths::vector3& last) {
    return Read(host, name, last, Vector3Of);
  }
  maths::vector4 Vector4(EffectHost& host, std::string_view name, maths::vector4& last) {
    return Read(host, name, last, Vector4Of);
  }
  bool Bool(EffectHost& host, std::string_view name, bool& last) { return Read(host, name, last, BoolOf); }

 private:
  std::set<std::string> told_;
};

}  // namespace glimmora::posteffect
