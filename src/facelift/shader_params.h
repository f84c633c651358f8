#pragma once
// ShaderParams: the shader parameter record that a driver makes once per set-up and hands to every
// module's SetParams and _InitQuad. Each module keeps its constant uniform arrays in it under field
// names of its own (nosepointArray, noseParaArray, ...); no two modules use one field, so a second
// Put of a field is refused with a logged error and the first value stays.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "value/value.h"

namespace glimmora::facelift {

class ShaderParams {
 public:
  // The record of the four-type and fifteen-type drivers: it starts with `zoomscale`, a zero 3x3
  // matrix.
  static ShaderParams WithZoomScale();

  bool Put(std::string_view field, value::Value value);
  // The field's value, absent when there is none.
  const value::Value& Get(std::string_view field) const;
  bool Has(std::string_view field) const;
  std::vector<std::string> Fields() const;

 private:
  std::vector<std::pair<std::string, value::Value>> fields_;
};

}  // namespace glimmora::facelift
