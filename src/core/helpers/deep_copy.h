#pragma once
// deepcopy of the map library: every table is copied at every depth, keys included; texts, numbers,
// booleans, functions, handles and maths values are shared. A table reached twice is copied once
// and the copy is reached twice, so shared parts and cycles come out with the same shape.
//
// Types are not copied: an object's copy is linked to the same class record, and a class record met
// as a value is shared, so that copies stay instances of the registered classes.
#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

Value deepcopy(const Value& orig);
TablePtr deepcopy(const TablePtr& orig);

}  // namespace glimmora::core
