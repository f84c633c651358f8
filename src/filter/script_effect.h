#pragma once

#include "runtime/runtime_fwd.h"
// Post effects written as scripts: a camera's post effect whose script path names no effect of the
// library runs the script file of that path (".lua" after the name) under the post-effect protocol.
// The script yields a plain object or a class made with PosteffectBase:extend(name); the runtime
// calls its Initialize(host, size) (answering the queue), Resizeview(size) and Process(context,
// Original, Scene, Output) on objects of its own:
//
//   host:    NewParameterSlot(kind, name) -> slot, CreateMaterial(path) -> material,
//            CreateRenderObject([materialPath]) -> render object (with a path: a drawable of that
//            material, the older form), CreateRenderTarget(swapTag, size) -> target,
//            GetAttachment(target, attachment) -> texture
//   material, drawable: SetParameter(slot or name, value) (numbers, vectors, textures, targets);
//            a drawable also Draw(pipeline)
//   context (newer form): BeginRenderPass(target, clearFlags), Draw(renderObject, material),
//            EndRenderPass(); pipeline (older form): the same context, with target:PushRenderTarget(),
//            target:ClearBuffer(flags) and target:GetAttachment(attachment)
//   the constants of module "tamrixengine": UNIFORM, CF_COLOR, TA_COLOR_0, TA_DEPTH_STENCIL,
//            ST_SWAP_UNIQUE, ST_SWAP_A .. ST_SWAP_F
//
// A path of one of the runtime's own scripts (BuiltinScripts) runs that script object instead of a file.
// A script that fails in Initialize does not start (logged); one that fails in Process shows the
// scene unchanged that frame.
namespace glimmora::filter {

// Makes the runtime's post-effect catalogue run script files for paths it has no effect for, and
// registers PosteffectBase and the "tamrixengine" constants for scripts.
void InstallScriptEffects(runtime::Runtime& runtime);

}  // namespace glimmora::filter
