/*
 * Passes one class table to the registration function of each recognition behaviour, giving
 * callers a single entry point.
 */
#include "behaviors/recognition/recognition_classes.h"

#include "behaviors/recognition/hand_estimates.h"
#include "behaviors/recognition/transposture_behavior.h"

namespace glimmora::behaviors::recognition {

void RegisterRecognitionBehaviors(value::ClassTable& classes) {
  RegisterTranspostureBehavior(classes);
  RegisterHandEstimates(classes);
}

}  // namespace glimmora::behaviors::recognition
