/*
 * Exercises nodes that read or write a member of a script instance, or read a parameter of a post
 * effect, by a name picked from a combo. The test classes add a number filter, and for script
 * members the read or write itself; the templates do the rest. A ContentRef linked to input 1
 * names the component and its content, from which the node works out the names to offer. Compiling
 * checks that reference and the stored choice, and a run hands reference, name and value to
 * _OnUpdate. The editor flag decides when some combos are filled, so tests that switch it on
 * switch it off at the end.
 */
#include "blueprint/templates/value_templates.h"

#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// A component-content reference node: holds `comp` (and `ins` or `postEffect`) and answers the
// content it names.
class ContentRef : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> = std::nullopt) override { return std::nullopt; }
  // A stored post effect wins; without one, the answer is the script instance found through comp
  // and ins. That lets one class stand for both kinds of reference.
  Value GetOutputByIndex(std::int64_t) const override {
    if (!get("postEffect").isAbsent()) return get("postEffect");
    return ReferencedInstance(*this);
  }
};

// Integers and floating-point numbers both pass, while a text such as "fast" does not. This filter
// decides which members the combos offer.
bool IsNumber(const Value& value) {
  return value.as<double>() != nullptr || value.as<std::int64_t>() != nullptr;
}

class NumberMember : public GetScriptValue {
 public:
  bool _IsRightType(const Value&, const Value& value, const Value&) const override { return IsNumber(value); }
  // Argument 1 is the linked instance and argument 2 the chosen name, which must hold a text
  // because it is dereferenced directly.
  value::Values _OnUpdate(const value::Values& args) override {
    return {core::GetScriptValue(InputAt(args, 1), *InputAt(args, 2).asString())};
  }
};

class WriteNumberMember : public SetScriptValue {
 public:
  bool _IsRightType(const Value&, const Value& value, const Value&) const override { return IsNumber(value); }
  value::Values _OnUpdate(const value::Values& args) override {
    core::SetScriptValue(InputAt(args, 1), *InputAt(args, 2).asString(), InputAt(args, 3));
    // The list is empty because the writing class has no data output to fill.
    return {};
  }
};

// Supplies only the filter; reading the parameter is left to the template's own _OnUpdate.
class NumberParameter : public GetPostEffectValue {
 public:
  bool _IsRightType(const Value& value) const override { return IsNumber(value); }
};

class ValueTemplates : public testing::GraphTest {
 protected:
  ValueTemplates() {
    const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
    auto content = BlueNodeClass::Define<ContentRef>();
    // The node type marks this class as a component-content reference, the kind of node the
    // templates expect behind input 1.
    content->nodeType = blueprint_defined::COMPONENT_CONTENT_NODE;
    content->RegisterOutput(1, Value(c.AnyType), "content");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.content_ref", content);
    // Readers and writers share inputs 1 and 2. A writer also takes a value and has exec pins, so
    // it runs in an exec chain; a reader has just a data output and is evaluated when another node
    // needs it.
    auto pins = [&](BlueNodeClassPtr cls, bool set) {
      cls->RegisterInput(1, Value(c.AnyType), "reference");
      cls->RegisterInput(2, Value(c.ComboType), "name", "", Value(blueprint_defined::EMPTY_STRING));
      if (set) {
        cls->RegisterInput(3, Value(c.FloatType), "value", "", value::Num(0));
        cls->RegisterExecInput(1, "in");
        cls->RegisterExecOutput(1, "then");
      } else {
        cls->RegisterOutput(1, Value(c.FloatType), "value");
      }
      return cls;
    };
    auto& classes = rt->Get<BlueNodeClasses>();
    classes.Register("tests.nodes.get_number", pins(BlueNodeClass::Define<NumberMember>(), false));
    classes.Register("tests.nodes.set_number", pins(BlueNodeClass::Define<WriteNumberMember>(), true));
    classes.Register("tests.nodes.get_parameter", pins(BlueNodeClass::Define<NumberParameter>(), false));
    behaviour = core::Extend(core::ObjectClass(), "TestMembers");
    // The order of registration is the order in which the combo lists the names: speed, label,
    // size. The label holds a text in the instances, so the number filter leaves it out.
    for (const char* member : {"speed", "label", "size"}) core::MemberRegister(behaviour, member);
    host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
    scripts = std::make_shared<tamrixcore::ScriptComponent>(host);
  }
  // An instance of the test behaviour under `key` of the script component.
  value::TablePtr Instance(const std::string& key, double speed, const Value& size) {
    value::TablePtr instance = core::Construct(behaviour);
    instance->rawset("speed", value::Num(speed));
    instance->rawset("label", Value("fast"));
    instance->rawset("size", size);
    scripts->AddInstance(key, Value(instance));
    return instance;
  }
  template <class T>
  std::shared_ptr<T> Node(const std::string& name) {
    return std::dynamic_pointer_cast<T>(bp->AddBluePrintNode(Value("tests.nodes." + name), 0, 0));
  }
  // An absent argument leaves its field unset instead of storing an empty value, so a reference
  // can lack its component or its content altogether.
  BlueNodePtr Reference(const Value& comp, const char* field, const Value& content) {
    BlueNodePtr ref = bp->AddBluePrintNode(Value("tests.nodes.content_ref"), 0, 0);
    if (!comp.isAbsent()) ref->rawset("comp", comp);
    if (!content.isAbsent()) ref->rawset(field, content);
    return ref;
  }
  void Link(const BlueNodePtr& ref, const BlueNodePtr& node) {
    ASSERT_TRUE(bp->LinkPinToPin(PinUid(ref->outputs, 1), PinUid(node->inputs, 1)));
  }
  // Input 2 is the combo, and its literal is the stored choice.
  void Choose(const BlueNodePtr& node, const char* name) {
    bp->SetInputPinLiteral(PinUid(node->inputs, 2), Value(name));
  }

  value::ClassPtr behaviour;
  tamrixcore::NodePtr host;
  std::shared_ptr<tamrixcore::ScriptComponent> scripts;
};

TEST_F(ValueTemplates, EachNodeOffersTheMembersOfItsKindInMemberOrder) {
  SetEditor(true);
  Instance("a.lua", 1.0, value::Num(2.0));
  // Here size is a text, so this instance offers speed alone, although it shares its behaviour
  // with a.lua.
  Instance("b.lua", 3.0, Value("big"));
  auto first = Node<NumberMember>("get_number"), second = Node<NumberMember>("get_number");
  Link(Reference(Value(scripts), "ins", Value("a.lua")), first);
  Link(Reference(Value(scripts), "ins", Value("b.lua")), second);
  EXPECT_EQ(first->OfferedNames(), (std::vector<std::string>{"speed", "size"}));
  EXPECT_EQ(second->OfferedNames(), (std::vector<std::string>{"speed"}));
  value::TablePtr pin = first->inputs->rawget(2).asTable();
  // The offered names live in a combo type owned by the node. Pin info for input 2 has to come
  // from the node, because changing the class's info would alter the combos of its other nodes.
  EXPECT_EQ(first->GetPinInfoByPin(*pin).rtti, Value(first->myUnFixComboType));
  EXPECT_NE(first->myUnFixComboType, second->myUnFixComboType);
  EXPECT_EQ(first->cls().Pins(blueprint_defined::PIN_DATA_INPUT).at(2)->rtti,
            Value(core::types::ScriptTypes().ComboType))
      << "the class's info is untouched";
  // Input 1 has no type of its own on the node, so its info still agrees with the class.
  EXPECT_EQ(first->GetPinInfoByPin(*first->inputs->rawget(1).asTable()).rtti,
            first->cls().Pins(blueprint_defined::PIN_DATA_INPUT).at(1)->rtti);
  SetEditor(false);
}

TEST_F(ValueTemplates, UnlinkingTheReferenceEmptiesTheComboAndTheChoice) {
  SetEditor(true);
  Instance("a.lua", 1.0, value::Num(2.0));
  auto node = Node<NumberMember>("get_number");
  Link(Reference(Value(scripts), "ins", Value("a.lua")), node);
  // A choice is made first so that unlinking has something to clear.
  Choose(node, "speed");
  // Walks from input 1 to its first link, whose linkUid is what DeleteBlueLink needs.
  value::TablePtr link = node->inputs->rawget(1).asTable()->rawget("links").asTable()->rawget(1).asTable();
  bp->DeleteBlueLink(link->rawget("linkUid").asInteger().value_or(0));
  EXPECT_TRUE(node->OfferedNames().empty());
  EXPECT_EQ(node->inputs->rawget(2).asTable()->rawget("literal"), Value(blueprint_defined::EMPTY_STRING));
  SetEditor(false);
}

TEST_F(ValueTemplates, CompileChecksRunInTheirOrder) {
  auto effect = std::make_shared<tamrixcore::PostEffectEntity>();
  auto gone = std::make_shared<tamrixcore::ScriptComponent>(host);
  // The pointer stays valid after Release, so this row type tests a component that is present but
  // no longer usable, apart from one that is missing.
  gone->Release();
  Instance("a.lua", 1.0, value::Num(2.0));
  struct Row {
    const char* node;
    const char* choice;  // null: none
    int reference;       // 0 none; 1 scripts with "a.lua"; 2 scripts with "none.lua"; 3 a released
                         // component; 4 no component at all; 5 scripts and a post effect; 6 scripts only
    std::string_view hint;
  };
  // The rows pin down which check speaks first. With neither choice nor link, get_number reports
  // the missing choice (ERROR_PARA), but get_parameter reports the empty pin and complains about
  // the choice only once component and effect are found. Without a component, set_number answers
  // NOT_LINK_TO_COMP where get_number answers COMP_LOST.
  const Row rows[] = {
      {"get_number", nullptr, 0, blueprint_defined::EHINT::ERROR_PARA},
      {"get_parameter", nullptr, 0, blueprint_defined::EHINT::PIN_1_EMPTY},
      {"get_number", "speed", 0, blueprint_defined::EHINT::PIN_1_EMPTY},
      {"get_number", "speed", 3, blueprint_defined::EHINT::COMP_LOST},
      {"get_number", "speed", 4, blueprint_defined::EHINT::COMP_LOST},
      {"get_number", "speed", 2, blueprint_defined::EHINT::INS_NOT_EXIST},
      {"get_number", "speed", 1, {}},
      {"set_number", "speed", 4, blueprint_defined::EHINT::NOT_LINK_TO_COMP},
      {"set_number", "speed", 3, blueprint_defined::EHINT::COMP_LOST},
      {"set_number", "speed", 2, blueprint_defined::EHINT::INS_NOT_EXIST},
      {"set_number", "speed", 1, {}},
      {"get_parameter", nullptr, 3, blueprint_defined::EHINT::COMP_LOST},
      {"get_parameter", nullptr, 6, blueprint_defined::EHINT::POSTEFFECT_NOT_EXIST},
      {"get_parameter", nullptr, 5, blueprint_defined::EHINT::ERROR_PARA},
      {"get_parameter", "Queue", 5, {}},
  };
  for (const Row& row : rows) {
    // A new graph for every row keeps links and choices from carrying over; Link and Choose work
    // on the current bp.
    bp = BluePrint::Make();
    BlueNodePtr node = bp->AddBluePrintNode(Value(std::string("tests.nodes.") + row.node), 0, 0);
    if (row.choice) Choose(node, row.choice);
    switch (row.reference) {
      case 1:
        Link(Reference(Value(scripts), "ins", Value("a.lua")), node);
        break;
      case 2:
        Link(Reference(Value(scripts), "ins", Value("none.lua")), node);
        break;
      case 3:
        Link(Reference(Value(gone), "ins", Value("a.lua")), node);
        break;
      case 4:
        Link(Reference(Value(), "ins", Value("a.lua")), node);
        break;
      case 5:
        Link(Reference(Value(scripts), "postEffect", Value(effect)), node);
        break;
      case 6:
        // With the effect absent, Reference stores no postEffect field, which leads to
        // POSTEFFECT_NOT_EXIST.
        Link(Reference(Value(scripts), "postEffect", Value()), node);
        break;
      default:
        break;
    }
    // An empty hint stands for success: _OnCompile returns true and compileResult reads as an
    // empty text.
    EXPECT_EQ(node->_OnCompile(), row.hint.empty()) << row.node << " " << row.reference;
    EXPECT_EQ(node->compileResult.value_or(""), std::string(row.hint)) << row.node << " " << row.reference;
  }
}

TEST_F(ValueTemplates, AReadPostEffectNodeRunsItsStoredChoice) {
  auto effect = std::make_shared<tamrixcore::PostEffectEntity>();
  effect->SetParameter("_Strength", value::Num(0.25));
  // A text parameter, there to be filtered out: the combo below offers only _Strength.
  effect->SetParameter("_Name", Value("glow"));
  auto node = Node<NumberParameter>("get_parameter");
  Link(Reference(Value(scripts), "postEffect", Value(effect)), node);
  Choose(node, "_Strength");
  BlueNodePtr start = bp->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
  BlueNodePtr store = bp->AddBluePrintNode(Value("bluecore.engine.set_member"), 0, 0);
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(start->execOutputs, 1), PinUid(store->execInputs, 1)));
  // The reader has no exec pins, so it runs because the store node needs its output. The store's
  // name input is left alone, and the number is found under "value" in the graph.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(node->outputs, 1), PinUid(store->inputs, 2)));
  // Called by hand, as the node was built here and not read from stored data.
  node->_OnDeserializePost();
  EXPECT_TRUE(node->OfferedNames().empty()) << "outside the editor the combo waits for the editor";
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
  bp->Run();
  bp->Update(0.1);
  EXPECT_EQ(bp->rawget("value"), value::Num(0.25));
  EXPECT_EQ(node->_OnUpdate({Value(effect), Value("_Missing")}), value::Values{Value()})
      << "a name the effect lacks yields nothing";
  SetEditor(true);
  // The combo is filled only now. The run above worked without it, since it uses the literal
  // stored on input 2.
  node->UpdateByEditor();
  EXPECT_EQ(node->OfferedNames(), (std::vector<std::string>{"_Strength"}));
  SetEditor(false);
}

TEST_F(ValueTemplates, AScriptValueNodeWritesTheChosenMember) {
  value::TablePtr instance = Instance("a.lua", 1.0, value::Num(2.0));
  auto node = Node<WriteNumberMember>("set_number");
  Link(Reference(Value(scripts), "ins", Value("a.lua")), node);
  Choose(node, "size");
  bp->SetInputPinLiteral(PinUid(node->inputs, 3), value::Num(9));
  BlueNodePtr start = bp->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(start->execOutputs, 1), PinUid(node->execInputs, 1)));
  // Unlike the post effect reader, this node fills its combo here although the editor is off.
  node->_OnDeserializePost();
  EXPECT_EQ(node->OfferedNames(), (std::vector<std::string>{"speed", "size"})) << "filled after reading";
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
  bp->Run();
  bp->Update(0.1);
  // size began as 2 and now holds the literal 9 from input 3, written to the same instance table
  // the component holds.
  EXPECT_EQ(instance->rawget("size"), value::Num(9));
}

}  // namespace
}  // namespace glimmora::blueprint
