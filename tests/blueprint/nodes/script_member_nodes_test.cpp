// The script-member nodes: the members each row offers, the compile checks in their order, and what
// the get and set nodes read and write through the members' descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/members/reference_nodes.h"
#include "blueprint/templates/value_templates.h"
#include "blueprint_nodes/tamrixengine/script_member_nodes.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "engine_node_graph.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::EnginePath;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

std::string Script(const std::string& file) {
  return EnginePath("script." + file);
}

class ScriptMemberNodes : public testing::EngineNodeGraph {
 protected:
  // The base fixture goes first, since the script component is put on the host. The class gets its
  // members before the instance is constructed from it, and the instance then gets one value for
  // each member.
  void SetUp() override {
    EngineNodeGraph::SetUp();
    behaviour = core::Extend(core::ObjectClass(), "MemberNodeBehaviour");
    for (const char* member : {"tint", "turn", "speed", "size", "offset", "label"})
      core::MemberRegister(behaviour, member);
    // Both members are declared as file paths, but the instance holds a string in one and a native
    // object in the other. This lets the tests show that the declared type alone does not decide
    // what is offered.
    core::MemberRegister(behaviour, "picture", Value(core::Construct(c.FilePathType)));
    core::MemberRegister(behaviour, "texture", Value(core::Construct(c.FilePathType)));
    scripts = Component<tamrixcore::ScriptComponent>(host, tamrixcore::CT_SCRIPT);
    instance = core::Construct(behaviour);
    instance->rawset("tint", Value(maths::Color(0.1f, 0.2f, 0.3f, 1.0f)));
    instance->rawset("turn", Value(maths::Quaternion(1, 0, 0, 0)));
    // "speed" is a plain number and "size" a vector1. The vector1 nodes serve both, so reading and
    // writing have to convert the one and pass the other through.
    instance->rawset("speed", value::Num(3));
    instance->rawset("size", Value(maths::vector1(4.0f)));
    instance->rawset("offset", Value(maths::vector3(1, 2, 3)));
    instance->rawset("label", Value("fast"));
    instance->rawset("picture", Value("comm:documents/texture/a.png"));
    instance->rawset("texture", Value(std::make_shared<tamrixcore::VertexStream>()));  // a native object
    scripts->AddInstance("a.lua", Value(instance));
  }
  // The instance reference, by key in the description's links ("ref").
  testing::BuiltNodes WithReference(const std::string& key = "a.lua") {
    return {{"ref", bp->CreateScriptCompInsRefNode(Value(scripts), Value(key), 0, 0)}};
  }

  value::ClassPtr behaviour;
  std::shared_ptr<tamrixcore::ScriptComponent> scripts;
  value::TablePtr instance;
};

TEST_F(ScriptMemberNodes, EachRowOffersTheMembersOfItsKind) {
  // The offered names are read in editor mode, which is switched off again at the end of the test.
  SetEditor(true);
  struct Case {
    const char* file;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"get_script_color", {"tint"}},
      {"get_script_quaternion", {"turn"}},
      {"get_script_vector1", {"speed", "size"}},
      {"get_script_vector3", {"offset"}},
      {"set_script_color", {"tint"}},
      {"set_script_filepath", {"picture"}},  // a path, not the member holding a texture
      {"set_script_vector1", {"speed", "size"}},
      {"set_script_vector3", {"offset"}},
  };
  for (const Case& c : cases) {
    NewGraph();
    GraphDescription d;
    d.nodes = {{"member", Script(c.file)}};
    // The link from the reference tells the member node which instance to look at, and its offers
    // come from there.
    d.links = {Data("ref", 1, "member", 1)};
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, WithReference());
    auto member = std::dynamic_pointer_cast<ValueTemplateNode>(nodes.at("member"));
    ASSERT_TRUE(member) << c.file;
    // The names are compared in order as well: "speed" stands before "size", as they were
    // registered.
    EXPECT_EQ(member->OfferedNames(), c.offered) << c.file;
  }
  SetEditor(false);
}

TEST_F(ScriptMemberNodes, CompileChecksRunInTheirOrder) {
  // A released component stands for one that died while a reference still pointed at it.
  auto gone = std::make_shared<tamrixcore::ScriptComponent>(host);
  gone->Release();
  // One broken or valid setup with the hint the compile must give. An empty hint means that the
  // compile has to succeed.
  struct Row {
    const char* file;
    bool chosen;
    int reference;  // 0 none; 1 the instance; 2 a key with no instance; 3 a released component; 4 none
    std::string_view hint;
  };
  namespace H = blueprint_defined::EHINT;
  // Several rows break more than one rule, and the hint shows which check comes first. The first
  // row has neither a member chosen nor a link, and the missing member is what gets reported.
  const Row rows[] = {
      {"get_script_vector1", false, 0, H::ERROR_PARA},  // before the unlinked input
      {"set_script_vector1", false, 1, H::ERROR_PARA},
      {"get_script_vector1", true, 0, H::PIN_1_EMPTY},
      {"set_script_color", true, 4, H::NOT_LINK_TO_COMP},
      {"get_script_color", true, 4, H::COMP_LOST},  // get nodes skip the link check
      {"set_script_vector3", true, 3, H::COMP_LOST},
      {"get_script_vector3", true, 2, H::INS_NOT_EXIST},
      {"set_script_filepath", true, 2, H::INS_NOT_EXIST},
      {"get_script_quaternion", true, 1, {}},
      {"set_script_vector1", true, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.file) + " " + std::string(row.hint));
    NewGraph();
    GraphDescription d;
    d.nodes = {{"member", Script(row.file)}};
    // Every row that chooses a member chooses "speed", even for the quaternion and colour nodes.
    // The quaternion row still has to compile, so the compile does not check that the member is of
    // the node's kind.
    if (row.chosen) d.nodes[0].literals[2] = Value("speed");
    testing::BuiltNodes present;
    if (row.reference != 0) {
      auto ref = std::dynamic_pointer_cast<BlueScriptCompInsRef>(bp->CreateScriptCompInsRefNode(
          Value(scripts), Value(row.reference == 2 ? "b.lua" : "a.lua"), 0, 0));
      ASSERT_TRUE(ref);
      // The reference is created with the live component and only then has it swapped out, so
      // creating it succeeds and the failure shows up at the member node.
      if (row.reference == 3) ref->comp = Value(gone);
      if (row.reference == 4) ref->comp = Value();  // a reference whose component is gone from the bundle
      present["ref"] = ref;
      d.links = {Data("ref", 1, "member", 1)};
    }
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, present);
    BlueNode& member = *nodes.at("member");
    // The check is called on the node itself, so the result is its own and not that of the whole
    // graph.
    EXPECT_EQ(member._OnCompile(), row.hint.empty());
    // After a successful compile the result may be absent or empty; both compare equal to the
    // empty hint.
    EXPECT_EQ(member.compileResult.value_or(""), std::string(row.hint));
  }
}

TEST_F(ScriptMemberNodes, GetNodesReadThroughTheDescriptor) {
  struct Case {
    const char* file;
    const char* member;
    Value expected;
  };
  // Each row reads one member through a running graph. The expected value is compared as text, in
  // the line the trace node writes.
  const Case cases[] = {
      {"get_script_vector1", "speed", Value(maths::vector1(3.0f))},  // a number becomes a vector1
      {"get_script_vector1", "size", Value(maths::vector1(4.0f))},
      {"get_script_color", "tint", Value(maths::Color(0.1f, 0.2f, 0.3f, 1.0f))},
      {"get_script_quaternion", "turn", Value(maths::Quaternion(1, 0, 0, 0))},
      {"get_script_vector3", "offset", Value(maths::vector3(1, 2, 3))},
      {"get_script_vector3", "ghost", Value()},  // not registered: nothing, logged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.member);
    NewGraph();
    log.Clear();
    GraphDescription d;
    d.nodes = {{"get", Script(c.file), {{2, Value(c.member)}}},
               {"seen", testing::kTracePath, {{1, Value("seen")}}}};
    // The get node has no exec link; it runs because the "seen" trace asks for its output.
    d.links = {Data("ref", 1, "get", 1), Data("get", 1, "seen", 2)};
    d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
    d.links.push_back(Exec("start", 1, "seen"));
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, WithReference());
    bp->Awake();
    ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->Start();
    EXPECT_TRUE(log.Contains(testing::TraceLine("seen", value::ToText(c.expected))));
    // Only "ghost" expects an absent value, so this also tells whether the member exists and
    // whether the error has to be logged.
    const bool registered = !c.expected.isAbsent();
    // The message starts with the name and uid of the node, so it has to come from this very get
    // node.
    EXPECT_EQ(log.Contains(corelib::LogLevel::Error, "[" + nodes.at("get")->GetName() + "] " +
                                                         std::to_string(nodes.at("get")->uid) +
                                                         " no member ghost on the script instance"),
              !registered);
  }
}

TEST_F(ScriptMemberNodes, WithoutAnInstanceAGetYieldsNothingAndASetChangesNothing) {
  GraphDescription d;
  d.nodes = {{"get", Script("get_script_vector3")}, {"set", Script("set_script_vector3")}};
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  // Both nodes are given the same arguments: no instance, a member that does exist, and a value
  // that differs from the stored one, so that a write would show.
  const value::Values args{Value(), Value("offset"), Value(maths::vector3(9.0f))};
  EXPECT_TRUE(nodes.at("get")->_OnUpdate(args).empty());
  EXPECT_TRUE(nodes.at("set")->_OnUpdate(args).empty());
  EXPECT_EQ(instance->rawget("offset"), Value(maths::vector3(1, 2, 3)));
  // A missing instance is passed over without this error, whereas a missing member on a real
  // instance is logged, as the "ghost" row above shows.
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "no member"));
}

TEST_F(ScriptMemberNodes, SetNodesWriteThroughTheDescriptor) {
  // `given` is the literal on the value pin, and `stored` is what the instance must hold
  // afterwards. They differ where the node converts.
  struct Case {
    const char* file;
    const char* member;
    Value given;
    Value stored;
  };
  // A vector1 of 2.5 written to "speed" is stored as the number 2.5, because the member held a
  // number before; written to "size" it stays a vector1. 2.5 is exact as a float, so the number
  // compares equal.
  const Case cases[] = {
      {"set_script_vector1", "speed", Value(maths::vector1(2.5f)), value::Num(2.5)},  // numbers stay numbers
      {"set_script_vector1", "size", Value(maths::vector1(2.5f)), Value(maths::vector1(2.5f))},
      {"set_script_color", "tint", Value(maths::Color(1, 1, 0, 1)), Value(maths::Color(1, 1, 0, 1))},
      {"set_script_vector3", "offset", Value(maths::vector3(7, 8, 9)), Value(maths::vector3(7, 8, 9))},
      // An unlinked path reaches the node as the full path.
      {"set_script_filepath", "picture", Value("comm:documents/texture/b.png"),
       Value(rt->Get<corelib::IFileSystem>().PathAssembly("comm:documents/texture/b.png").value_or("?"))},
      {"set_script_vector3", "ghost", Value(maths::vector3(7, 8, 9)), Value()},  // changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.member);
    NewGraph();
    GraphDescription d;
    d.nodes = {{"set", Script(c.file), {{2, Value(c.member)}, {3, c.given}}},
               {"start", "bluecore.bluenodes.event.start"},
               {"after", testing::kTracePath, {{1, Value("after")}}}};
    // The set node is run by the exec chain and hands on to "after", so the trace line tells
    // whether control got past it.
    d.links = {Data("ref", 1, "set", 1), Exec("start", 1, "set"), Exec("set", 1, "after")};
    log.Clear();
    testing::BuildGraph(*bp, d, WithReference());
    bp->Awake();
    ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->Start();
    // For "ghost" the stored value must stay absent: writing to an unregistered name does not
    // create a member on the instance.
    EXPECT_EQ(instance->rawget(c.member), c.stored) << value::ToText(instance->rawget(c.member));
    // The chain has to go on in every row, also when nothing was written.
    EXPECT_TRUE(log.Contains(testing::TraceLine("after", "nil")));
  }
}

}  // namespace
}  // namespace glimmora::blueprint
