#include "sticker/install.h"

#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/entry/glimmora.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/headtarget/element_managers.h"
#include "sticker/transition/sticker_random.h"

namespace glimmora::sticker {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<glimmora>();
  runtime.Provide<cutebehavior>();
  runtime.Provide<ElementManagers>();
  runtime.Provide<hairtarget>();
  runtime.Provide<StickerRandom>();
}

}  // namespace glimmora::sticker
