#include "behaviors/recognition/recognition_classes.h"

#include "behaviors/recognition/hand_estimates.h"
#include "behaviors/recognition/transposture_behavior.h"

namespace glimmora::behaviors::recognition {

void RegisterRecognitionBehaviors() {
  RegisterTranspostureBehavior();
  RegisterHandEstimates();
}

}  // namespace glimmora::behaviors::recognition
