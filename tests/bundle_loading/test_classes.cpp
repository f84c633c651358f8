/*
 * Builds the script classes and graph objects that bundle tests store and load. Classes and call
 * logs are kept per runtime, each in a slot found by the address of its function's static key, so
 * one runtime's logs do not mix with another's. A graph from MakeGraph carries its own label and
 * compile answer, and its CompileCode and Run write that label to the two logs, where a test reads
 * which graphs were called and in what order.
 */
#include "test_classes.h"

#include "bundle_loading/loading_names.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::bundle_loading::test {

ClassPtr BehaviourClass() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] {
    // The result is dropped: the engine is fetched for its effect, ahead of the lookup of "Node"
    // in the class table.
    runtime::Current().Get<tamrixcore::Engine>();
    const auto& t = types::ScriptTypes();
    ClassPtr c = Extend(ObjectClass(), "LoadedBehaviour");
    MemberRegister(c, "speed", Value(Construct(t.FloatType)));
    MemberRegister(c, "label", Value(Construct(t.StringType)));
    const Value nodeType(runtime::Current().Get<value::ClassTable>().GetRttiShared("Node"));
    MemberRegister(c, "target", Value(Construct(t.ReferenceType, {nodeType})));
    return c;
  });
}

std::vector<std::string>& Compiled() {
  static const char key = 0;
  return runtime::Current().Local<std::vector<std::string>>(&key, [] { return std::vector<std::string>{}; });
}

std::vector<std::string>& Ran() {
  static const char key = 0;
  return runtime::Current().Local<std::vector<std::string>>(&key, [] { return std::vector<std::string>{}; });
}

ClassPtr GraphClass() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] {
    const auto& t = types::ScriptTypes();
    ClassPtr c = Extend(ObjectClass(), "LoadedGraph");
    MemberRegister(c, "label", Value(Construct(t.StringType)));
    MemberRegister(c, "compiles", Value(Construct(t.BoolType)));
    c->def("CompileCode", [](const Values& args) -> Values {
      TablePtr self = Arg(args, 0).asTable();
      // Logged before the answer is given, so a graph that refuses to compile is listed too.
      Compiled().push_back(*self->get("label").asString());
      return {Bool(self->get("compiles").truthy())};
    });
    c->def("Run", [](const Values& args) -> Values {
      Ran().push_back(*Arg(args, 0).asTable()->get("label").asString());
      return {};
    });
    return c;
  });
}

TablePtr MakeGraph(const std::string& label, bool compiles) {
  TablePtr graph = Construct(GraphClass());
  graph->rawset("label", Value(label));
  graph->rawset("compiles", Bool(compiles));
  return graph;
}

}  // namespace glimmora::bundle_loading::test
