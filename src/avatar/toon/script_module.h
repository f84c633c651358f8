#pragma once

#include "runtime/runtime_fwd.h"
// The toon model as scripts reach it: `require "tamrixutility.tamrixnode.toonmodel.charamodeltoonnode"`
// answers a module whose `new()` makes a charaModelToonNode in the default scene and answers an
// object over it (called with a colon or a dot): SetMatUse(table or nil), KeepSource(flag),
// SetSequence(n), CreateResource(folder) (a folder inside the running package), UpdateAnimation(seconds)
// (the animation state as a number), SetParameter(slot name, value), SetLocalPosition(x, y, z),
// SetLocalScale(x, y, z), SetShow(flag), Play(), Stop(), SetLoop(flag), GetFrameCount(),
// Queue(layer name) (files the model in that render-queue layer) and Destroy().
namespace glimmora::avatar::toon {

void RegisterScriptModule(runtime::Runtime& runtime);

}  // namespace glimmora::avatar::toon
