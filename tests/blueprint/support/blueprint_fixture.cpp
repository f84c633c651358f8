/*
 * Builds plain script tables that stand in for blueprints and host nodes, with native closures
 * stored under method names. Each closure takes its receiver as argument 0, and the getters read
 * the two fields that the setter writes.
 */
#include "blueprint/support/blueprint_fixture.h"

#include "value/error.h"
#include "value/function.h"

namespace glimmora::blueprint::testing {

namespace {

void Method(value::Table& t, const char* name, std::function<value::Values(const value::Values&)> body) {
  t.rawset(name, value::Value(value::MakeFunction(name, std::move(body))));
}

}  // namespace

value::TablePtr MakeBlueprint(const std::string& classId, const std::string& className) {
  value::TablePtr bp = value::Table::Make();
  // An empty id or name leaves its field unset, so the getter answers with rawget's result for a
  // missing key.
  if (!classId.empty()) bp->rawset("_clsId", value::Value(classId));
  if (!className.empty()) bp->rawset("_clsName", value::Value(className));
  Method(*bp, "GetClassId",
         [](const value::Values& a) -> value::Values { return {a[0].asTable()->rawget("_clsId")}; });
  Method(*bp, "GetClassName",
         [](const value::Values& a) -> value::Values { return {a[0].asTable()->rawget("_clsName")}; });
  Method(*bp, "SetClassID", [](const value::Values& a) -> value::Values {
    a[0].asTable()->rawset("_clsId", value::Arg(a, 1));
    a[0].asTable()->rawset("_clsName", value::Arg(a, 2));
    return {};
  });
  return bp;
}

value::TablePtr MakeHostNode(const std::string& contentPath, const std::string& name) {
  value::TablePtr node = value::Table::Make();
  node->rawset("ContentPath", value::Value(contentPath));
  node->rawset("Name", value::Value(name));
  return node;
}

std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const value::Error& e) {
    // Other exception types pass through to the test. An Error with empty text reads the same as
    // no error.
    return e.what();
  }
  return {};
}

}  // namespace glimmora::blueprint::testing
