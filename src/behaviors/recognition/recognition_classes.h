#pragma once
// The recognition behaviours' classes and behaviour files.
namespace glimmora::behaviors::recognition {

// Defines TranspostureBehavior and HandEstimates and registers their files.
void RegisterRecognitionBehaviors();

}  // namespace glimmora::behaviors::recognition
