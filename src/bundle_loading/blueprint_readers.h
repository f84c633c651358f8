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
#include <map>
#include <string>
#include <string_view>

#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"

namespace glimmora::bundle_loading {

inline constexpr std::array<std::string_view, 16> kBlueprintTypeNames = {
    "BlueFtnLib",      "BlueVariableInfo", "BlueFunctionPinInfo",        "BlueScene",
    "BluePrint",       "BlueFunction",     "BlueEventDispatcher",        "BlueNode",
    "BlueAnyTypeNode", "BlueDynamicNode",  "BlueDynamicAnyTypePinsNode", "BlueDynamicNoDesNode",
    "IrisType",        "Face106Type",      "FaceAttributeType",          "Advance134Type"};

// The blueprint runtime's readers by stored type name (a service of the runtime).
class BlueprintReaderSlots {
 public:
  // Installs (or replaces) the reader of a blueprint type name.
  void Install(std::string_view typeName, RecordReader reader) {
    readers_[std::string(typeName)] = std::move(reader);
  }
  const RecordReader* Find(std::string_view typeName) const {
    auto found = readers_.find(typeName);
    return found == readers_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, RecordReader, std::less<>> readers_;
};

void RegisterBlueprintGraphReaders(BundleSystem& system);

}  // namespace glimmora::bundle_loading
