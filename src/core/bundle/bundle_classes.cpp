#include "core/bundle/bundle_classes.h"

#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/mencoder.h"
#include "core/bundle/mserializer.h"

namespace glimmora::core::bundle {

void DefineBundleClasses() {
  FSerializer::Class();
  FEncoder::Class();
  FDecoder::Class();
  MSerializer::Class();
  MEncoder::Class();
}

}  // namespace glimmora::core::bundle
