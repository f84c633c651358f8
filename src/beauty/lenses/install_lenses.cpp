/*
 * Enters the lens, eye mask and input quad behaviours into one class table, so a caller needs a
 * single call for all three.
 */
#include "beauty/lenses/install_lenses.h"

#include "beauty/lenses/cosmetic_contact_lenses.h"
#include "beauty/lenses/cosmetic_contact_lenses_mask.h"
#include "beauty/lenses/input_frame_quad_control.h"

namespace glimmora::beauty {

void RegisterLensFiles(value::ClassTable& classes) {
  RegisterCosmeticContactLensesFile(classes);
  RegisterCosmeticContactLensesMaskFile(classes);
  RegisterInputFrameQuadControlFile(classes);
}

}  // namespace glimmora::beauty
