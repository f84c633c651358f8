/*
 * Gives ActionRecord its native type record, built at the first call and shared afterwards.
 */
#include "detection_defined/action_record.h"

namespace glimmora::detection_defined {

const value::NativeTypeRecord& ActionRecord::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("ActionRecord", nullptr);
  return *record;
}

}  // namespace glimmora::detection_defined
