#pragma once
// The toon character model's library in a runtime: the shared toon types (ToonTypes), the two
// internal parameter slots the toon materials read ("INTERNAL_EYETOOBJDIR",
// "INTERNAL_LightTOOBJDIR"), and the model's class for scripts under its module name
// "tamrixutility.tamrixnode.toonmodel.charamodeltoonnode".
#include "core/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::avatar::toon {

void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_toon", {&render::kLibrary, &tamrixcore::kLibrary, &core::kLibrary, &script::kLibrary}, &Install};

}  // namespace glimmora::avatar::toon
