/*
 * Sets up what the blueprint library keeps in a runtime: first the per-runtime services that other
 * code fetches with Get, then the readers and makers for loading.
 */
#include "blueprint/install.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/graph/terminal_nodes.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint_events/install.h"
#include "engine/install.h"
#include "platform/vision/install.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

// The extern declaration in the header gives this constexpr object external linkage; without it
// the constant would be private to this file and other libraries could not list its address as a
// dependency.
constexpr runtime::Library kLibrary{
    "blueprint", {&blueprint_events::kLibrary, &engine::kLibrary, &vision::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<BlueRtti>();
  runtime.Provide<BlueSingle>();
  runtime.Provide<EditSystemState>();
  runtime.Provide<BlueMarkers>();
  runtime.Provide<BlueNodeClasses>();
  runtime.Provide<TerminalNodeClasses>();
  runtime.Provide<GraphMakers>();
  InstallBlueprintReading(runtime);
  InstallSceneBlueprintMakers(runtime);
}

}  // namespace glimmora::blueprint
