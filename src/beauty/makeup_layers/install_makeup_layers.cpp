#include "beauty/makeup_layers/install_makeup_layers.h"

#include "beauty/makeup_layers/makeup_base.h"
#include "beauty/makeup_layers/makeup_face_seg.h"
#include "beauty/makeup_layers/makeup_mark.h"
#include "beauty/makeup_layers/makeup_zptmask.h"

namespace glimmora::beauty {

void RegisterMakeupLayerFiles() {
  RegisterMakeupBaseFile();
  RegisterMakeupZptMaskFile();
  RegisterMakeupFaceSegFile();
  RegisterMakeupMarkFile();
}

}  // namespace glimmora::beauty
