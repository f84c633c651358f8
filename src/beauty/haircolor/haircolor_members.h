#pragma once
// The member descriptors of HairColorBehavior: reals with the editor's range, a texture file path, a
// choice over {key, number} pairs and a reference to a segmentation component, each reading and
// writing through the behaviour's accessors. The file path and the reference name their type records
// in the class table that describes the class.
#include <string_view>
#include <utility>
#include <vector>

#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::beauty {

class HairColorBehavior;

namespace haircolor_members {

using RealGet = double (HairColorBehavior::*)() const;
using RealSet = void (HairColorBehavior::*)(double);

value::Value Real(double low, double high, RealGet get, RealSet set);
value::Value TexturePath(const value::ClassTable& classes);
value::Value Choice(const std::vector<std::pair<std::string_view, double>>& choices, RealGet get,
                    RealSet set);
value::Value SegmentReference(const value::ClassTable& classes);

}  // namespace haircolor_members
}  // namespace glimmora::beauty
