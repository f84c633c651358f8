#include "beauty/makeup_layers/install_makeup_layers.h"

#include "beauty/makeup_layers/makeup_base.h"
#include "beauty/makeup_layers/makeup_face_seg.h"
#include "beauty/makeup_layers/makeup_mark.h"
#include "beauty/makeup_layers/makeup_refobj.h"
#include "beauty/makeup_layers/makeup_zptmask.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

void RegisterMakeupLayerFiles() {
  DescribeMakeupRefObjClass(
      runtime::Current().Get<value::ClassTable>());  // what the layers hold their nodes in
  RegisterMakeupBaseFile();
  RegisterMakeupZptMaskFile();
  RegisterMakeupFaceSegFile();
  RegisterMakeupMarkFile();
}

}  // namespace glimmora::beauty
