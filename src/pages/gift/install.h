#pragma once
// The gift player: GiftScene (gift_scene.h), one loaded gift as the gift player drives it, a plain
// script class that scripts `require` as "assets/script/gifteffect/giftscene"; the gift manager
// (gift_manager.h), the runtime's one object that holds the gifts by handle, the module
// "assets/script/gifteffect/giftmanager"; and the gift player's entry main_gift (main_gift.h), by its
// name and its module's path with the page entries (Page::Gift).
#include "runtime/library.h"

namespace glimmora::pages::gift {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::gift
