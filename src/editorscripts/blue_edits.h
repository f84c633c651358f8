#pragma once
// Blueprint edits for the editor's blueprint commands: each operation applies one graph operation of
// a blueprint (or one change of a blueprint component) and answers the operation's answer with the
// function that undoes it, or false (and no undo) when the operation refused. An undo puts the graph
// back as it was: the links it dropped come back with their uids and their places in each pin's
// list, a deleted node returns with its pins and links, a literal is restored, a removed pin is added
// back under its uid, a new variable is removed, and the uid counters are set back, so that doing the
// edit again gives the same uids.
//
//   const value::Values done = value::Call(edits->rawget("LinkPinToPin"), {blueprint, out, in});
//   value::Call(done[1], {});   // the undo: the link gone, a link it replaced back
#include "value/table.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::editorscripts {

// The table of operations: the graph operations by their names (those the edit wrapper exports, the
// node adders and the reference-node creators), BlueprintOf(content) (the blueprint a node's or a
// blueprint component's Instances table holds), AddClass(component, class script path),
// AppendSource and RemoveSource (component, path).
value::TablePtr BlueEditOperations(runtime::Runtime& runtime);

// The blueprint a content holds: a blueprint component's (or a node's blueprint component's)
// blueprint, the scene blueprint when that is all it holds; else absent and why.
value::Values BlueprintOf(const value::Value& content);

}  // namespace glimmora::editorscripts
