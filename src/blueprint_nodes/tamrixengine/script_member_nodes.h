#pragma once
// Folder "tamrixengine.componet.script": the nodes that read a colour, quaternion, vector1 or
// vector3 member of a script instance and write a colour, file-path, vector1 or vector3 member
// (value_templates.h gives their choice list of member names and their compile checks).
//
// Each row offers in its list only the members whose current value fits it; a file-path member is
// one registered with a FilePathType descriptor that holds no native object (a path, not a texture).
// Decided: a get node whose member is not registered on the instance yields nothing and logs
// "[<node>] <uid> no member <name> on the script instance"; a set node then changes nothing. With no
// instance at input 1 (an upstream node yielded none) a get node yields nothing and a set node
// changes nothing.
#include <string_view>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::blueprint {

NodeFolder ScriptMemberNodes(runtime::Runtime& rt);

enum class MemberKind { Color, Quaternion, Vector1, Vector3, FilePath };

// Whether the member `name` of `instance`, now holding `value`, is one that a node of that kind
// offers.
bool IsMemberOfKind(MemberKind kind, std::string_view name, const value::Value& value,
                    const value::Value& instance);

// A native object as scripts see one: an engine handle or a maths value (vectors, quaternions,
// colours, matrices), not a number, text, table or function.
bool IsNativeValue(const value::Value& value);

}  // namespace glimmora::blueprint
