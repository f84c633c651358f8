#pragma once

#include "value/class_table_fwd.h"
// The recognition behaviours' classes and behaviour files.
namespace glimmora::behaviors::recognition {

// Describes TranspostureBehavior and HandEstimates in the class table and registers their files.
void RegisterRecognitionBehaviors(value::ClassTable& classes);

}  // namespace glimmora::behaviors::recognition
