#pragma once
// Blueprint edits for the editor's blueprint commands: each operation applies one graph operation of
// a blueprint (or one change of a blueprint component) and answers the operation's answer with the
// function that undoes it, or false (and no undo) when the operation refused. An undo puts the graph
// back as it was: the links it dropped come back with their uids and their places in each pin's
// list, a deleted node returns with its pins and links, a literal is restored, a removed pin is added
// back under its uid, a new variable is removed, and the uid counters are set back, so that doing the
// edit again gives the same uids.
//
//   local answer, undo = native.blue.LinkPinToPin(blueprint, outputPin, inputPin)
//   if undo then undo() end   -- the link gone, a link it replaced back
#include "value/table.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::editorscripts {

// The table of operations: the graph operations by their names (those the edit wrapper exports, the
// node adders and the reference-node creators), BlueprintOf(content) (the blueprint a node's or a
// blueprint component's Instances table holds), AddClass(component, class script path),
// AppendSource and RemoveSource (component, path), ExportNames() (the exported operations), and
// ApplyAt(scene id, content path, operation, ...), which finds the blueprint and applies the operation
// in one call ("ok" and its answers; "nothing" or "noblueprint" and why when there is no blueprint).
value::TablePtr BlueEditOperations(runtime::Runtime& runtime);

}  // namespace glimmora::editorscripts
