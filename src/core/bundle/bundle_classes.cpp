/*
 * Runs the describe functions of the five encoder classes on the one class table it is given, one
 * after another, and keeps no state of its own.
 */
#include "core/bundle/bundle_classes.h"

#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/mencoder.h"
#include "core/bundle/mserializer.h"
#include "value/class_table.h"

namespace glimmora::core::bundle {

void DefineBundleClasses(value::ClassTable& classes) {
  DescribeFSerializerClass(classes);
  DescribeFEncoderClass(classes);
  DescribeFDecoderClass(classes);
  DescribeMSerializerClass(classes);
  DescribeMEncoderClass(classes);
}

}  // namespace glimmora::core::bundle
