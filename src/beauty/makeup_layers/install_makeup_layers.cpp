#include "beauty/makeup_layers/install_makeup_layers.h"

#include "beauty/makeup_layers/makeup_base.h"

namespace glimmora::beauty {

void RegisterMakeupLayerFiles() {
  RegisterMakeupBaseFile();
}

}  // namespace glimmora::beauty
