#pragma once
// The size of the effect's output: in the editor, the size of colour attachment 0 of the default
// render target of the "glimmoraScene" scene (made when there is none); elsewhere the resolution of
// the engine's framework. (0, 0) when the editor's scene has no such target.
#include "maths/maths.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

maths::vector2 OutputSize(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
