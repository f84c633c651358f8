/*
 * Supplies script classes for the loading tests, each built on first use and then shared for the
 * life of the process. Graph objects leave a trace: their methods append the object's label to two
 * global lists, from which a test can tell what was compiled or run, and in which order.
 */
#include "test_classes.h"

#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "core/value/function.h"
#include "core/value/native_registry.h"
#include "platform/tamrixcore/engine.h"
#include "testing/unique_name.h"

namespace glimmora::core::bundle::test {

ClassPtr BehaviourClass() {
  static const ClassPtr cls = [] {
    // Called only for its effect: the engine instance exists before the "Node" type is looked up
    // below.
    tamrixcore::Engine::Instance();
    const auto& t = types::ScriptTypes();
    ClassPtr c = Extend(ObjectClass(), testing::UniqueName("LoadedBehaviour"));
    MemberRegister(c, "speed", Value(Construct(t.FloatType)));
    MemberRegister(c, "label", Value(Construct(t.StringType)));
    const Value nodeType(core::NativeRegistry::Instance().GetRttiShared("Node"));
    MemberRegister(c, "target", Value(Construct(t.ReferenceType, {nodeType})));
    return c;
  }();
  return cls;
}

// Handed out by reference so that tests can read and empty it; labels stay from one test to the
// next until removed.
std::vector<std::string>& Compiled() {
  static std::vector<std::string> list;
  return list;
}

std::vector<std::string>& Ran() {
  static std::vector<std::string> list;
  return list;
}

ClassPtr GraphClass() {
  static const ClassPtr cls = [] {
    const auto& t = types::ScriptTypes();
    ClassPtr c = Extend(ObjectClass(), testing::UniqueName("LoadedGraph"));
    MemberRegister(c, "label", Value(Construct(t.StringType)));
    MemberRegister(c, "compiles", Value(Construct(t.BoolType)));
    c->def("CompileCode", [](const Values& args) -> Values {
      TablePtr self = Arg(args, 0).asTable();
      // The label is noted before the answer is given, so a graph that refuses to compile is
      // listed too.
      Compiled().push_back(*self->get("label").asString());
      return {Bool(self->get("compiles").truthy())};
    });
    c->def("Run", [](const Values& args) -> Values {
      Ran().push_back(*Arg(args, 0).asTable()->get("label").asString());
      return {};
    });
    return c;
  }();
  return cls;
}

// The label must be a string, since both graph methods dereference it unchecked; compiles decides
// what CompileCode answers.
TablePtr MakeGraph(const std::string& label, bool compiles) {
  TablePtr graph = Construct(GraphClass());
  graph->rawset("label", Value(label));
  graph->rawset("compiles", Bool(compiles));
  return graph;
}

}  // namespace glimmora::core::bundle::test
