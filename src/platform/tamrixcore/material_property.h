#pragma once
// MaterialProperty: a parameter that a material file declares (its PARAMETERS block), with the value
// type the material expects for it. Callers ask a material for the property of a parameter slot
// (MaterialEntity::HasDefProperty, GetDefProperty) before they set a value, so that a value of the
// wrong type is refused by the caller rather than drawn wrong.
#include <string>

namespace glimmora::tamrixcore {

// The value types of material parameters. VT_COLOR is the type of a colour value a gift's author
// declares for a parameter (an RGBA vector to the material).
enum MaterialValueType : int {
  VT_FLOAT = 0,
  VT_VEC2,
  VT_VEC3,
  VT_VEC4,
  VT_TEXTURE2D,
  VT_TEXTURECUBE,
  VT_FLOATRANGE,
  VT_COLOR
};

struct FloatRange {
  float floor = 0.0f;
  float ceil = 0.0f;
};

class MaterialProperty {
 public:
  MaterialProperty(std::string name, MaterialValueType type, FloatRange range = {})
      : name_(std::move(name)), type_(type), range_(range) {}
  const std::string& GetName() const { return name_; }
  MaterialValueType GetParserType() const { return type_; }
  // The range of a VT_FLOATRANGE property; both ends are 0 for the other types.
  const FloatRange& GetFloatRange() const { return range_; }

 private:
  std::string name_;
  MaterialValueType type_;
  FloatRange range_;
};

}  // namespace glimmora::tamrixcore
