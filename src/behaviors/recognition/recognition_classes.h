#pragma once
// The recognition behaviours' classes and behaviour files.
namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value

namespace glimmora::behaviors::recognition {

// Describes TranspostureBehavior and HandEstimates in the class table and registers their files.
void RegisterRecognitionBehaviors(value::ClassTable& classes);

}  // namespace glimmora::behaviors::recognition
