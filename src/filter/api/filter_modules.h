#pragma once
// What filter scripts reach besides the objects they are handed (the names are in docs/formats.md):
//
//   require "tamrixutility.renderqueue":  GetCamera(layer) -> camera, GetLinkedTexture(layer) -> texture
//   require "tamrixutility.videodecet":   GetFaces() -> faces (each with GetKeypointArray() -> vector2
//                                         list, landmark n at n + 1, relative screen coordinates),
//                                         GetActions() -> per person a list of actions (GetActionID(),
//                                         GetRect(), GetCenter()), ActiveActions(codes),
//                                         AddNewframeCallback(fn) (held weakly), GetVideoTexture()
//   require "tamrixutility.defiend":      the defaults record
//   require "tamrixutility.defined":      triggerType, the trigger codes by name
//   globals: LOG, WARNING, ERROR (texts); vector1 .. vector4 (numbers); IFileSystem with
//            PathAssembly(path) and isFileExist(path); SharedRandom(low, high) (a whole number in
//            the closed range, from the runtime's shared generator); soundplayer() (LoadSound(path),
//            PlaySound(loops), StopSound(), isPlaying(); sounds of the package or the runtime only);
//            QuadNode() (CreateResource(material, flip), SetParameter(slot, value), SetShow(bool),
//            SetSequence(n), SetCull(bool), Destroy())
#include "filter/api/script_objects.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

// Registers the modules and globals in the runtime's script host; the objects come from `objects`.
void RegisterFilterScriptApi(runtime::Runtime& runtime, ScriptObjects& objects);

}  // namespace glimmora::filter
