#pragma once
// Blueprint edits for the editor's blueprint commands: each operation applies one graph operation of
// a blueprint (or one change of a blueprint component) and answers the operation's answer, or false
// when the operation refused. A graph edit leaves its undo in the record its caller points the undo
// slot at (BlueUndoSlot); a component edit answers its undo function beside its answer. An undo puts
// the graph back as it was: the links it dropped come back with their uids, their places in each
// pin's list and in the link list, a deleted node returns with its pins and links in its place, a
// literal is restored, a removed pin is added back under its uid, a new variable is removed, and the
// uid counters are set back, so that doing the edit again gives the same uids. The undo record holds
// only what the edit changed (the journal of the graph's own edits), whatever the graph's size.
//
//   std::optional<BlueEditUndo> undo;
//   slot->into = &undo;
//   value::Call(edits->rawget("LinkPinToPin"), {blueprint, out, in});
//   undo->Undo();   // the link gone, a link it replaced back
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "blueprint/graph/edit_journal.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::value {
class NativeObject;
}

namespace glimmora::editorscripts {

// What one graph edit changed, and how to take it back.
class BlueEditUndo {
 public:
  using Inverse = std::function<void()>;
  BlueEditUndo(std::shared_ptr<blueprint::BluePrint> graph, std::int64_t uid, std::int64_t varUid,
               blueprint::EditJournal journal, Inverse inverse)
      : graph_(std::move(graph)),
        uid_(uid),
        varUid_(varUid),
        journal_(std::move(journal)),
        inverse_(std::move(inverse)) {}
  // The edit's own inverse, then the links it made leave and those it dropped come back, the sources
  // it dropped come back, and the counters are set back.
  void Undo();

 private:
  std::shared_ptr<blueprint::BluePrint> graph_;
  std::int64_t uid_, varUid_;
  blueprint::EditJournal journal_;
  Inverse inverse_;
};

// Where the graph edits leave their undo: the caller's record while it points there, else nowhere.
struct BlueUndoSlot {
  std::optional<BlueEditUndo>* into = nullptr;
};

// The table of operations: the graph operations by their names (those the edit wrapper exports, the
// node adders and the reference-node creators), BlueprintOf(content) (the blueprint a node's or a
// blueprint component's Instances table holds), AddClass(component, class script path),
// AppendSource and RemoveSource (component, path).
value::TablePtr BlueEditOperations(runtime::Runtime& runtime, std::shared_ptr<BlueUndoSlot> slot);

// The blueprint a content holds: a blueprint component's (or a node's blueprint component's)
// blueprint, the scene blueprint when that is all it holds; else absent and why.
value::Values BlueprintOf(const value::Value& content);

// BlueprintOf for a run of commands over one content: the last content's blueprint is answered
// again while its component is not released and still holds that blueprint under the blueprint key.
// Absent, with `why` set, when the content holds none.
class BlueprintCache {
 public:
  value::Value Find(const value::Value& content, value::Value& why);

 private:
  std::weak_ptr<value::NativeObject> content_;
  std::weak_ptr<tamrixcore::BlueprintComponent> component_;
  std::weak_ptr<blueprint::BluePrint> blueprint_;
};

}  // namespace glimmora::editorscripts
