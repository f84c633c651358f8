#include "blueprint/support/blueprint_fixture.h"

#include "core/value/error.h"
#include "core/value/function.h"

namespace glimmora::blueprint::testing {

namespace {

void Method(core::Table& t, const char* name, std::function<core::Values(const core::Values&)> body) {
  t.rawset(name, core::Value(core::MakeFunction(name, std::move(body))));
}

}  // namespace

core::TablePtr MakeBlueprint(const std::string& classId, const std::string& className) {
  core::TablePtr bp = core::Table::Make();
  if (!classId.empty()) bp->rawset("_clsId", core::Value(classId));
  if (!className.empty()) bp->rawset("_clsName", core::Value(className));
  Method(*bp, "GetClassId",
         [](const core::Values& a) -> core::Values { return {a[0].asTable()->rawget("_clsId")}; });
  Method(*bp, "GetClassName",
         [](const core::Values& a) -> core::Values { return {a[0].asTable()->rawget("_clsName")}; });
  Method(*bp, "SetClassID", [](const core::Values& a) -> core::Values {
    a[0].asTable()->rawset("_clsId", core::Arg(a, 1));
    a[0].asTable()->rawset("_clsName", core::Arg(a, 2));
    return {};
  });
  return bp;
}

core::TablePtr MakeHostNode(const std::string& contentPath, const std::string& name) {
  core::TablePtr node = core::Table::Make();
  node->rawset("ContentPath", core::Value(contentPath));
  node->rawset("Name", core::Value(name));
  return node;
}

std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const core::Error& e) {
    return e.what();
  }
  return {};
}

}  // namespace glimmora::blueprint::testing
