// The type registry and the declarations made through a runtime's class records keep working with
// that runtime's services while another runtime is current.
#include <gtest/gtest.h>

#include <string>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/members/arg_info.h"
#include "core/types/script_types.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

TEST(RuntimeServices, PathsAndDeclarationsUseTheRuntimeThatMadeThem) {
  glimmora::testing::TestRuntime first;
  first->Get<corelib::IFileSystem>().SetRoot("comm:", "/first/comm");
  BlueRtti& registry = first->Get<BlueRtti>();
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value pathType(c.PathType), intType(c.IntType);
  const std::string intName = registry.GetRealTypeName(intType);
  ArgInfoPtr arg = ArgInfo::Make();

  glimmora::testing::TestRuntime second;  // current from here on
  second->Get<corelib::IFileSystem>().SetRoot("comm:", "/second/comm");

  const std::string path = value::ToText(registry.Create(pathType, Value("comm:a.png")));
  EXPECT_EQ(path.rfind("/first/comm", 0), 0u) << path;
  arg->isInput = false;
  arg->ChangeRtti(intType, Value());
  EXPECT_EQ(arg->baseRttiName, intName);
}

}  // namespace
}  // namespace glimmora::blueprint
