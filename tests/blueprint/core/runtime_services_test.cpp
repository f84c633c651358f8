// The type registry makes run-time values with its own runtime's services while another runtime is
// current.
#include <gtest/gtest.h>

#include <string>

#include "blueprint/core/blue_rtti.h"
#include "core/types/script_types.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// Path values depend on the root of \"comm:\", so the two runtimes get different roots and the
// result shows which file system was asked.
TEST(RuntimeServices, PathTypesAssembleWithTheFileSystemOfTheRegistrysRuntime) {
  glimmora::testing::TestRuntime first;
  first->Get<corelib::IFileSystem>().SetRoot("comm:", "/first/comm");
  // The reference is taken while the first runtime is alive and stays bound to it after the second
  // becomes current.
  BlueRtti& registry = first->Get<BlueRtti>();
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value pathType(c.PathType), directoryType(c.DirectoryFileFilterType);

  glimmora::testing::TestRuntime second;  // current from here on
  second->Get<corelib::IFileSystem>().SetRoot("comm:", "/second/comm");

  const std::string path = value::ToText(registry.Create(pathType, Value("comm:a.png")));
  // rfind with position 0 tests for a prefix: \"comm:a.png\" must start with /first/comm, not
  // /second/comm.
  EXPECT_EQ(path.rfind("/first/comm", 0), 0u) << path;
  // A directory value assembles a list of paths, so its elements are checked as well.
  const Value paths = registry.Create(directoryType, Value(value::Table::List({"comm:b.png"})));
  ASSERT_TRUE(paths.isTable());
  const std::string listed = value::ToText(paths.asTable()->rawget(1));
  EXPECT_EQ(listed.rfind("/first/comm", 0), 0u) << listed;
}

}  // namespace
}  // namespace glimmora::blueprint
