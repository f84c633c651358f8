#pragma once
// The face-lift editor's keys and libraries: the 49 parameter keys of the fifteen-type driver with the
// indices its UpdateParaValue takes (-3 to 45), each key's members (name, attribute, editor range)
// and where a member's value comes from in the driver's GetParams record; and the fifteen warp
// libraries with the range of their temporary coefficient and the key their switch members precede.
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace glimmora::facelift::editor {

// Where a key member's value is read in GetParams' record: record[field][first][second] (an index 0
// stops the path), or the constant 0 when `field` is empty.
struct ParamSource {
  std::string_view field;
  int first = 0;
  int second = 0;
};

struct KeyMember {
  std::string name;       // the key, "_" and the attribute; the key itself for a DistAlpha key
  std::string attribute;  // what UpdateParaValue is told
  double low = 0, high = 0;
  ParamSource source;
};

struct EditorKey {
  std::string name;
  int index = 0;
  std::vector<KeyMember> members;
};

struct Library {
  std::string_view name;
  double low, high;  // the range of its temporary coefficient
  int beforeIndex;   // the key whose members its two members precede
};

// Every key, in index order (-3 to 45), built from the fifteen-type tables' group starts.
const std::vector<EditorKey>& EditorKeys();
// The fifteen libraries, in the order their members are registered.
const std::vector<Library>& Libraries();

// A member's value in GetParams' record (0 for a constant-0 member or what the record lacks).
double ValueIn(const value::Value& params, const ParamSource& source);

}  // namespace glimmora::facelift::editor
