#pragma once

#include "runtime/runtime_fwd.h"
// Registers the behaviour files of the beauty library, so that scene bundles naming them make them
// when they are read: the makeup scenes' opacity group, the editor scenes' face beauty, the layers
// of editor-made makeup scenes, the contact lenses, the lipstick scenes' highlight quad and layers,
// the hair colour, and the face-part stickers, skin patches and parse renders.
namespace glimmora::beauty {

void RegisterBehaviorFiles(runtime::Runtime& runtime);

}  // namespace glimmora::beauty
