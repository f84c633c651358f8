#pragma once
// BlueEditorHooks: what the editor's blueprint utilities do inside the blueprint runtime's own steps,
// installed by the editor library (so the runtime stays below it). Outside the editor none is set.
//   checkClassIdConflict  a blueprint with a class id that is being read, before its class is
//                         registered (in the editor mode only)
//   clearPinExtraLabel    the compile, after its event entries, when strictMode is on (the checking
//                         compile; off unless the editor or a test turns it on)
#include <functional>
#include <memory>

#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BluePrint;

struct BlueEditorHooks {
  std::function<void(const std::shared_ptr<BluePrint>& blueprint)> checkClassIdConflict;
  std::function<void(const BluePrint& blueprint)> clearPinExtraLabel;
  bool strictMode = false;
};

// The runtime's hooks (none set at first).
BlueEditorHooks& EditorHooks(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
