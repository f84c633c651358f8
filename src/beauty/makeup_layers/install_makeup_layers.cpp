/*
 * Describes the reference object class and then registers four layer behaviour files in the same
 * class table. It has to run before a bundle naming one of these layers is read.
 */
#include "beauty/makeup_layers/install_makeup_layers.h"

#include "beauty/makeup_layers/makeup_base.h"
#include "beauty/makeup_layers/makeup_face_seg.h"
#include "beauty/makeup_layers/makeup_mark.h"
#include "beauty/makeup_layers/makeup_refobj.h"
#include "beauty/makeup_layers/makeup_zptmask.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

void RegisterMakeupLayerFiles(value::ClassTable& classes) {
  DescribeMakeupRefObjClass(classes);  // what the layers hold their nodes in
  RegisterMakeupBaseFile(classes);
  RegisterMakeupZptMaskFile(classes);
  RegisterMakeupFaceSegFile(classes);
  RegisterMakeupMarkFile(classes);
}

}  // namespace glimmora::beauty
