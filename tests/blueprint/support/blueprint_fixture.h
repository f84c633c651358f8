#pragma once
// A test of the blueprint runtime: the test's runtime (fresh for every test), a log capture, and small
// script stand-ins of blueprints and host nodes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "blueprint/core/markers.h"
#include "core/global_flags.h"
#include "core/object_model.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/script_types.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint::testing {

class BlueprintTest : public ::testing::Test {
 protected:
  void SetEditor(bool on) { core::SetFlag(core::kEditorFlag, on ? value::Bool(true) : value::Value()); }
  BlueRtti& Rtti() { return rt->Get<BlueRtti>(); }
  const BlueMarkers& Markers() { return rt->Get<BlueMarkers>(); }
  void InitBlueSingle() { rt->Get<BlueSingle>().init(); }
  // A blueprint class type whose class id and display name are `id`.
  value::Value ClassType(const std::string& id) {
    return value::Value(core::types::pins::MakeBlueprintClassType(c.BlueprintType, id, id));
  }

  runtime::Runtime* const rt = &runtime::Current();  // the test's own runtime
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  corelib::LogCapture log;
};

// The text of the error a call raises; empty when it raises none.
std::string ErrorOf(const std::function<void()>& call);

// A blueprint as the class operations see it: GetClassId, GetClassName and SetClassID.
value::TablePtr MakeBlueprint(const std::string& classId = {}, const std::string& className = {});
// A script host node with a content path and a name.
value::TablePtr MakeHostNode(const std::string& contentPath, const std::string& name);

}  // namespace glimmora::blueprint::testing
