#pragma once
// The hiding behaviours, without stored members:
// - HideOnAwake ("scrs:behavior/hide_on_start"): at start (not at awake) its node's render component
//   is set inactive; without one the information line "WE HAVE NO RENDER COMPOENENT!".
// - HideHierarchyOnAwake ("scrs:behavior/hidehierarchy_on_start"): at awake, only in the editor
//   (_SELVOREDITOR), its node's EditorUIType becomes UNVISUAL, so the editor's hierarchy view does not
//   list it.
#include <memory>

#include "core/behavior/described_behavior.h"

namespace glimmora::behaviors::utility {

inline constexpr const char* kHideOnAwakePath = "scrs:behavior/hide_on_start";
inline constexpr const char* kHideHierarchyOnAwakePath = "scrs:behavior/hidehierarchy_on_start";

class HideOnAwake : public core::DescribedBehavior<HideOnAwake> {
 protected:
  void _OnStart() override;
};

class HideHierarchyOnAwake : public core::DescribedBehavior<HideHierarchyOnAwake> {
 protected:
  void _OnAwake() override;
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterHideBehaviors(value::ClassTable& classes);

}  // namespace glimmora::behaviors::utility
