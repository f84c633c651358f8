#include "beauty/voderiza/install_voderiza.h"

#include "beauty/voderiza/texturetest.h"
#include "beauty/voderiza/voderiza_highlight_quad.h"
#include "beauty/voderiza/voderiza_layers.h"

namespace glimmora::beauty {

void RegisterVoderizaFiles() {
  RegisterVoderizaHighlightQuadFile();
  RegisterVoderizaLayerFiles();
  RegisterTextureTestFile();
}

}  // namespace glimmora::beauty
