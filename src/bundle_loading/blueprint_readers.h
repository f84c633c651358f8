#pragma once
// The readers of the blueprint type names. The loader registers every name below once; each hands
// its record (read in place, see record_view.h) to the reader the blueprint runtime installed for that name
// in the runtime's BlueprintReaderSlots, so that loading the core (and reading a bundle that holds no
// blueprint) needs nothing of the blueprint runtime. While no reader is installed for a name, the graph names
// ("BluePrint", "BlueScene") are read in a minimal form (created by type name, current blueprint of
// the record while the members are read, _OnDeserialize) and the other names as "Default".
// After a load outside the editor the loader compiles every graph (CompileCode) and starts them all
// (Run) only when each one compiled.
#include <array>
#include <string>
#include <string_view>

#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::bundle_loading {

inline constexpr std::array<std::string_view, 16> kBlueprintTypeNames = {
    "BlueFtnLib",      "BlueVariableInfo", "BlueFunctionPinInfo",        "BlueScene",
    "BluePrint",       "BlueFunction",     "BlueEventDispatcher",        "BlueNode",
    "BlueAnyTypeNode", "BlueDynamicNode",  "BlueDynamicAnyTypePinsNode", "BlueDynamicNoDesNode",
    "IrisType",        "Face106Type",      "FaceAttributeType",          "Advance134Type"};

// The blueprint runtime's readers by stored type name (a service of the runtime): each is a facet of
// the type's hooks record in the class table, beside the loader's own reader of the name.
class BlueprintReaderSlots {
 public:
  explicit BlueprintReaderSlots(runtime::Runtime& runtime) : classes_(runtime.Get<value::ClassTable>()) {}

  // Installs (or replaces) the reader of a blueprint type name.
  void Install(std::string_view typeName, RecordReader reader) {
    classes_.HooksOf(typeName).Use<Slot>().reader = std::move(reader);
  }
  const RecordReader* Find(std::string_view typeName) const {
    const value::ClassHooks* record = classes_.FindHooks(typeName);
    const Slot* slot = record ? record->Find<Slot>() : nullptr;
    return slot && slot->reader ? &slot->reader : nullptr;
  }

 private:
  struct Slot {
    RecordReader reader;
  };
  value::ClassTable& classes_;
};

// Registers the blueprint type readers on the runtime's bundle system once; each reads through the
// reader the runtime's BlueprintReaderSlots holds for its name, or its fallback.
void RegisterBlueprintGraphReaders(runtime::Runtime& runtime);

}  // namespace glimmora::bundle_loading
