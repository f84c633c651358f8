#pragma once
// The gift scenes: GiftScene (gift_scene.h), one loaded gift as the gift player drives it, a plain
// script class that scripts `require` as "assets/script/gifteffect/giftscene".
#include "bundle_loading/install.h"
#include "core/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::pages::gift {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_gift",
    {&core::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &bundle_loading::kLibrary, &script::kLibrary},
    &Install};

}  // namespace glimmora::pages::gift
