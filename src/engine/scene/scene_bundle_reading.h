#pragma once
// The scene's Deserialize(buffer, mode) reads through the editor's bundle operations (DeSerialize):
// the nodes of the buffer into the scene, the stored root node applied to the scene's own root. An
// empty list when nothing could be read, or outside the editor. Set in the runtime given, whose
// editor operations it reads through.
#include "runtime/runtime_fwd.h"

namespace glimmora::engine {

void UseEditorBundleReading(runtime::Runtime& runtime);

}  // namespace glimmora::engine
