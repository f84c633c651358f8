/*
 * Gathers the registration of the lipstick behaviours in one call, handing the same class table to
 * each registrar in turn.
 */
#include "beauty/voderiza/install_voderiza.h"

#include "beauty/voderiza/texturetest.h"
#include "beauty/voderiza/voderiza_highlight_quad.h"
#include "beauty/voderiza/voderiza_layers.h"

namespace glimmora::beauty {

void RegisterVoderizaFiles(value::ClassTable& classes) {
  RegisterVoderizaHighlightQuadFile(classes);
  RegisterVoderizaLayerFiles(classes);
  RegisterTextureTestFile(classes);
}

}  // namespace glimmora::beauty
