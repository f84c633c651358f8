#pragma once

#include "value/class_table_fwd.h"
// The model nodes' script modules: "halvine3d.model.util" (Util.ConstractRotationFromVector) and
// "halvine3d.model.skeletonnode" (SkeletonNode.new(), an object whose operations are called with a
// colon or a dot). Vectors are taken as vector3 values or lists {x, y, z} and answered as lists
// {x, y, z}; rotations are answered as quaternion values.
namespace glimmora::script {
class ScriptHost;
}
namespace glimmora::avatar::halvine3d {

void RegisterModelScriptModules(script::ScriptHost& host, const value::ClassTable& classes);

}  // namespace glimmora::avatar::halvine3d
