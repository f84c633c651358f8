// The array nodes: reading and changing an array in place, the faults each logs under its own
// prefix, the element inputs of "MakeArray", and how arrays are shared between holders.
#include "blueprint_nodes/array/array_nodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "blueprint_nodes/array/array_node_classes.h"
#include "controlflow_support.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
namespace bd = blueprint_defined;
using corelib::LogLevel;

std::string ArrayPath(const char* file) {
  return NodePath("array", file);
}

// Each call makes a new table, filled from position 1 upwards. Tests can therefore change the
// array freely and compare table pointers to tell the same array from an equal one.
Value Ints(const std::vector<std::int64_t>& elements) {
  value::TablePtr array = value::Table::Make();
  for (std::int64_t e : elements) array->push(value::Int(e));
  return Value(array);
}

// The elements of an array as numbers; none for a value that is no array.
std::optional<std::vector<std::int64_t>> Elements(const Value& array) {
  const value::TablePtr table = array.asTable();
  if (!table) return std::nullopt;
  std::vector<std::int64_t> out;
  // Positions run from 1 to the length inclusive. An element that is not an integer is reported as
  // -1, so it shows up as a mismatch instead of being dropped.
  for (std::int64_t k = 1; k <= table->length(); ++k)
    out.push_back(table->rawget(k).asInteger().value_or(-1));
  return out;
}

class ArrayOps : public testing::FlowTest {};

TEST_F(ArrayOps, EachOperationChangesTheGivenArrayInPlaceOrLogsWhyNot) {
  using Op = std::function<Value(const Value& array)>;
  // One row is one call. noArray passes an absent value in place of the array, sameArray tells
  // whether the given table has to come back, and level counts only where logged is set.
  struct Case {
    const char* name;
    Op op;
    bool noArray;
    std::optional<std::vector<std::int64_t>> after;  // the given array afterwards (none: no array given)
    bool sameArray;                                  // the result is the given array
    LogLevel level;
    const char* logged;  // none: nothing logged
  };
  // A default Value is absent; it stands for a missing index, element or offset in the rows below.
  const Value five = value::Int(5), none;
  // These helpers bind the arguments and leave the array open. The inner lambda captures by copy,
  // because it is called long after the helper's parameters are gone.
  auto set = [](Value index, Value element) {
    return [=](const Value& a) { return array_ops::Set(a, index, element); };
  };
  auto insert = [](Value index, Value element) {
    return [=](const Value& a) { return array_ops::Insert(a, index, element); };
  };
  auto del = [](Value index) { return [=](const Value& a) { return array_ops::Delete(a, index); }; };
  auto move = [](Value offset) { return [=](const Value& a) { return array_ops::CycleMove(a, offset); }; };
  const std::vector<std::int64_t> start = {10, 20, 30};
  // Rows that expect start are refusals or moves by nothing. Legal positions are 1 to the length
  // for insert as well, so position 4 of three elements is refused and insert cannot append. An
  // absent index is treated as 0 and so falls out of range, while an absent offset is a silent
  // move by 0. A refused change still returns the given array; only a missing array gives an
  // absent result.
  const std::vector<Case> cases = {
      {"set 3", set(value::Int(3), value::Int(99)), false, {{10, 20, 99}}, true, LogLevel::Info, nullptr},
      {"set 4", set(value::Int(4), five), false, start, true, LogLevel::Error,
       "[SetArrayElementByIndex] index 4 is illegal legal range is [1,3]"},
      {"set 0", set(value::Int(0), five), false, start, true, LogLevel::Error,
       "[SetArrayElementByIndex] index 0 is illegal legal range is [1,3]"},
      {"set nothing", set(value::Int(1), none), false, start, true, LogLevel::Error,
       "[SetArrayElementByIndex] new_element is nil"},
      {"set no index", set(none, five), false, start, true, LogLevel::Error,
       "[SetArrayElementByIndex] index 0 is illegal legal range is [1,3]"},
      {"set no array",
       set(value::Int(1), five),
       true,
       {},
       false,
       LogLevel::Error,
       "[SetArrayElementByIndex] array is nil"},
      {"insert 1", insert(value::Int(1), five), false, {{5, 10, 20, 30}}, true, LogLevel::Info, nullptr},
      {"insert 3", insert(value::Int(3), five), false, {{10, 20, 5, 30}}, true, LogLevel::Info, nullptr},
      {"insert 4", insert(value::Int(4), five), false, start, true, LogLevel::Error,
       "[InsertArrayElementByIndex] index 4 is illegal legal range is [1,3]"},
      {"insert nothing", insert(value::Int(1), none), false, start, true, LogLevel::Error,
       "[InsertArrayElementByIndex] new_element is nil"},
      {"insert no array",
       insert(value::Int(1), five),
       true,
       {},
       false,
       LogLevel::Error,
       "[InsertArrayElementByIndex] array is nil"},
      {"delete 2", del(value::Int(2)), false, {{10, 30}}, true, LogLevel::Info, nullptr},
      {"delete 3", del(value::Int(3)), false, {{10, 20}}, true, LogLevel::Info, nullptr},
      {"delete 4", del(value::Int(4)), false, start, true, LogLevel::Error,
       "[DeleteArrayElementByIndex] index 4 is illegal legal range is [1,3]"},
      {"delete no array",
       del(value::Int(1)),
       true,
       {},
       false,
       LogLevel::Error,
       "[DeleteArrayElementByIndex] array is nil"},
      {"move 0", move(value::Int(0)), false, start, true, LogLevel::Info, nullptr},
      {"move nothing", move(none), false, start, true, LogLevel::Info, nullptr},
      {"move no array", move(value::Int(1)), true, {}, false, LogLevel::Error, "[MoveArray] array is nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for the last check of the loop, which expects an empty log after a successful call;
    // lines from an earlier row would break it.
    log.Clear();
    const Value array = c.noArray ? Value() : Ints(start);
    const Value result = c.op(array);
    // For the rows without an array both sides are an empty optional, which differs from the empty
    // vector that an empty array gives.
    EXPECT_EQ(Elements(array), c.after);
    // Comparing table pointers and not elements is what proves that the array was changed in place
    // and not replaced by a copy.
    if (c.sameArray)
      EXPECT_EQ(result.tablePointer(), array.tablePointer());
    else
      EXPECT_TRUE(result.isAbsent());
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.level, c.logged));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

TEST_F(ArrayOps, ACycleMoveTurnsTheArrayByItsOffset) {
  // A positive offset moves elements towards the end and the ones that fall off return at the
  // front: 1 turns 1, 2, 3 into 3, 1, 2. Only the remainder by the length counts, also for
  // negative offsets: 4 and -5 both act as 1, 2 acts as -1, and 3 and -3 change nothing.
  const std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> cases = {
      {1, {3, 1, 2}},  {-1, {2, 3, 1}}, {4, {3, 1, 2}}, {3, {1, 2, 3}},
      {-5, {3, 1, 2}}, {2, {2, 3, 1}},  {-3, {1, 2, 3}}};
  for (const auto& [offset, after] : cases) {
    SCOPED_TRACE(offset);
    const Value array = Ints({1, 2, 3});
    EXPECT_EQ(array_ops::CycleMove(array, value::Int(offset)).tablePointer(), array.tablePointer());
    EXPECT_EQ(Elements(array), after);
  }
  // An empty array has no length to take a remainder by, so it is a case of its own: the result is
  // empty whatever the offset of 3 says.
  const Value empty = Ints({});
  EXPECT_EQ(Elements(array_ops::CycleMove(empty, value::Int(3))), std::vector<std::int64_t>{});
}

TEST_F(ArrayOps, GetAndLengthReadWithoutChangingAnything) {
  const Value array = Ints({10, 20, 30});
  EXPECT_EQ(array_ops::Get(array, value::Int(2)), value::Int(20));
  // A floating-point number with a whole value is accepted as an index.
  EXPECT_EQ(array_ops::Get(array, value::Num(3.0)), value::Int(30));
  // The two positions just outside 1 to 3. Reading there gives an absent value and a line at Info
  // level, whereas the changing operations log a bad index as an Error.
  for (std::int64_t index : {0, 4}) {
    log.Clear();
    EXPECT_TRUE(array_ops::Get(array, value::Int(index)).isAbsent());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[GetArrayElementByIndex] out of range: index = " +
                                                 std::to_string(index) + ", length =3"));
  }
  EXPECT_TRUE(array_ops::Get(Value(), value::Int(1)).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[GetArrayElementByIndex] array is nil"));
  EXPECT_EQ(array_ops::Length(array), value::Int(3));
  EXPECT_EQ(array_ops::Length(Ints({})), value::Int(0));
  // A missing array has the same length as an empty one, 0; only the Error line tells the two
  // apart.
  EXPECT_EQ(array_ops::Length(Value()), value::Int(0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[GetArrayLength] input is nil"));
}

TEST_F(ArrayOps, InsertingIntoAnEmptyArrayTakesOnlyPositionOne) {
  const Value array = Ints({});
  // With no elements the legal range is [1,0], which holds no position at all. Position 2 has to
  // be tried first, while the array is still empty.
  array_ops::Insert(array, value::Int(2), value::Int(5));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "[InsertArrayElementByIndex] index 2 is illegal legal range is [1,0]"));
  EXPECT_EQ(Elements(array), std::vector<std::int64_t>{});
  // Position 1 is accepted although the range excludes it, because an empty array is handled
  // separately. The insertion succeeds, but it leaves a Warning.
  array_ops::Insert(array, value::Int(1), value::Int(5));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[InsertArrayElementByIndex] Insert an Empty Table!!!"));
  EXPECT_EQ(Elements(array), std::vector<std::int64_t>{5});
}

class ArrayNodesInGraphs : public testing::FlowTest {
 protected:
  // The literal of data input `argId` of a node.
  void Literal(const BlueNodePtr& node, std::int64_t argId, const Value& literal) {
    // The pin has to exist, since its table is used unchecked; only a missing uid falls back to 0.
    bp->SetInputPinLiteral(node->inputs->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0),
                           literal);
  }
  // Builds the graph, types the any-type group of each node in `typed` as integers, sets the literals
  // given after typing, compiles and runs it.
  testing::BuiltNodes Make(const GraphDescription& d, const std::vector<std::string>& typed,
                           const std::vector<std::tuple<std::string, std::int64_t, Value>>& literals = {}) {
    // The steps depend on each other: nodes have to exist before they are typed, and types and
    // literals have to be in place before the compile. The log is cleared at the end, so a test
    // sees only the lines of its own runs.
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    for (const std::string& key : typed) Typed(*nodes.at(key), Value(c.IntType));
    for (const auto& [key, argId, literal] : literals) Literal(nodes.at(key), argId, literal);
    bp->Awake();
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A failed compile is reported, and the run below still happens.
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    log.Clear();
    return nodes;
  }
  // Editor mode is on for the compile alone and is switched off again before the result is
  // returned, so the runs that follow take place outside the editor.
  bool Recompile() {
    SetEditor(true);
    const bool compiled = bp->CompileCode();
    SetEditor(false);
    return compiled;
  }
};

TEST_F(ArrayNodesInGraphs, AChangerGoesOnThroughExecEvenAfterAFault) {
  GraphDescription d;
  d.nodes.push_back({"set", ArrayPath("set_array_element_by_index"), {{2, value::Int(4)}}});
  d.nodes.push_back({"after", kTracePath, {{1, Value("after")}}});
  d.links = {Exec("set", 1, "after")};
  testing::Entered(d, "set");
  // The index on input 2 is given with the node, while the array and the new element belong to the
  // any-type group and are set once it is typed as integers.
  testing::BuiltNodes nodes = Make(d, {"set"}, {{"set", 1, Ints({10, 20, 30})}, {"set", 3, value::Int(7)}});
  RunEntered(nodes, "set");
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "[SetArrayElementByIndex] index 4 is illegal legal range is [1,3]"));
  // The refused index does not stop the chain: the trace node after it runs once, and output 1
  // still hands on the array with its three old elements.
  EXPECT_EQ(Traces().size(), 1u) << "the chain went on";
  EXPECT_EQ(Elements(nodes.at("set")->GetOutputByIndex(1)), (std::vector<std::int64_t>{10, 20, 30}));
}

TEST_F(ArrayNodesInGraphs, ALiteralArrayAddsUpItsChangesUntilTheNextCompile) {
  GraphDescription d;
  d.nodes.push_back({"insert", ArrayPath("insert_array_element_by_index")});
  testing::Entered(d, "insert");
  // Input 2 gets no literal, and the results show that the node then inserts at position 1.
  testing::BuiltNodes nodes =
      Make(d, {"insert"}, {{"insert", 1, Ints({10, 20, 30})}, {"insert", 3, value::Int(5)}});
  RunEntered(nodes, "insert");
  RunEntered(nodes, "insert");
  // Both runs work on the same array, so the second adds its 5 to the result of the first. The
  // compile below starts again from the literal 10, 20, 30, which the runs have not altered, and
  // one more run gives a single 5.
  EXPECT_EQ(Elements(nodes.at("insert")->GetOutputByIndex(1)), (std::vector<std::int64_t>{5, 5, 10, 20, 30}));
  ASSERT_TRUE(Recompile());
  RunEntered(nodes, "insert");
  EXPECT_EQ(Elements(nodes.at("insert")->GetOutputByIndex(1)), (std::vector<std::int64_t>{5, 10, 20, 30}));
}

TEST_F(ArrayNodesInGraphs, AChangerWithoutExecLinksChangesAgainAtEveryPull) {
  GraphDescription d;
  d.nodes.push_back({"insert", ArrayPath("insert_array_element_by_index")});
  d.nodes.push_back({"length", ArrayPath("get_array_length")});
  d.nodes.push_back({"seen", kTracePath, {{1, Value("length")}}});
  // No exec link reaches the insert node, so it runs when the trace node pulls its value through
  // the length node.
  d.links = {Data("insert", 1, "length", 1), Data("length", 1, "seen", 2)};
  testing::Entered(d, "seen");
  testing::BuiltNodes nodes = Make(d, {"insert"}, {{"insert", 1, Ints({10})}, {"insert", 3, value::Int(5)}});
  RunEntered(nodes, "seen");
  RunEntered(nodes, "seen");
  // Each pull inserts again into the same literal array: one element becomes 2 at the first pull
  // and 3 at the second. A reader of such an output therefore changes what the next reader gets.
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("length", "2"), TraceLine("length", "3")}));
}

TEST_F(ArrayNodesInGraphs, MakeArrayMakesANewArrayAtEveryPull) {
  GraphDescription d;
  // The node starts with one element input, and the two "moreInput" entries add two more, so that
  // position 3 exists for the get node.
  d.nodes.push_back({"make", ArrayPath("make_array"), {}, {"moreInput", "moreInput"}});
  d.nodes.push_back({"get", ArrayPath("get_array_element_by_index"), {{2, value::Int(3)}}});
  d.nodes.push_back({"seen", kTracePath, {{1, Value("third")}}});
  d.links = {Data("make", 1, "get", 1), Data("get", 1, "seen", 2)};
  testing::Entered(d, "seen");
  testing::BuiltNodes nodes =
      Make(d, {"make"}, {{"make", 1, value::Int(1)}, {"make", 2, value::Int(2)}, {"make", 3, value::Int(3)}});
  BlueNode& make = *nodes.at("make");
  make.Update();
  // The first result has to be fetched before the second Update, which puts a new array on the
  // output.
  const Value first = make.GetOutputByIndex(1);
  make.Update();
  const Value second = make.GetOutputByIndex(1);
  EXPECT_EQ(Elements(first), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(Elements(second), (std::vector<std::int64_t>{1, 2, 3}));
  // Equal elements in different tables: changing one result in place cannot reach an array handed
  // out by an earlier pull.
  EXPECT_NE(first.tablePointer(), second.tablePointer());
  RunEntered(nodes, "seen");
  EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("third", "3")}) << "Get runs at every pull";
}

TEST_F(ArrayNodesInGraphs, MakeArrayInputsFollowTheFirstAndAreRenamedAfterADeletion) {
  GraphDescription d;
  d.nodes.push_back({"make", ArrayPath("make_array")});
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  auto& make = dynamic_cast<MakeArray&>(*nodes.at("make"));
  // Gives each element input as "name|tips|type", in order of position, so one comparison covers
  // the count, the names and the types.
  auto inputs = [&] {
    std::vector<std::string> out;
    for (const auto& [argId, info] : make.PinInfos(bd::PIN_DATA_INPUT))
      out.push_back(info->name + "|" + info->tips + "|" + core::GetTypeNameText(info->rtti));
    return out;
  };
  EXPECT_EQ(make.PinInfos(bd::PIN_DATA_INPUT).at(1)->rtti, Value(c.AnyType));
  // Typing the node gives its first input the integer type, and the inputs added afterwards take
  // it over together with the default literal 0.
  Typed(make, Value(c.IntType));
  ASSERT_TRUE(bp->AddNodePin(make.uid, bd::MORE_INPUT));
  ASSERT_TRUE(bp->AddNodePin(make.uid, bd::MORE_INPUT));
  EXPECT_EQ(inputs(), (std::vector<std::string>{"[1]|[1]|IntType", "[2]|[2]|IntType", "[3]|[3]|IntType"}));
  EXPECT_EQ(make.inputs->rawget(3).asTable()->rawget("literal"), value::Int(0)) << "the type's default";
  log.Clear();
  // Looked up anew for each deletion, because the remaining inputs move down and a different pin
  // then sits at position 1.
  auto uidOf = [&](std::int64_t argId) {
    return make.inputs->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
  };
  // Deleting the first of three inputs leaves two, which are renumbered from [1] so that no gap
  // remains. Each renaming is logged at Error level although nothing has failed.
  EXPECT_TRUE(bp->DeleteNodePin(uidOf(1), bd::MORE_INPUT));
  EXPECT_EQ(inputs(), (std::vector<std::string>{"[1]|[1]|IntType", "[2]|[2]|IntType"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "pinInfo Update [1],[1]"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "pinInfo Update [2],[2]"));
  EXPECT_TRUE(bp->DeleteNodePin(uidOf(1), bd::MORE_INPUT));
  EXPECT_TRUE(bp->DeleteNodePin(uidOf(1), bd::MORE_INPUT));
  EXPECT_TRUE(inputs().empty());
  // With the last input gone the integer type is forgotten as well: the first one added again is
  // of any type.
  ASSERT_TRUE(bp->AddNodePin(make.uid, bd::MORE_INPUT));
  EXPECT_EQ(inputs(), std::vector<std::string>{"[1]|[1]|AnyType"});
}

TEST_F(ArrayNodesInGraphs, AVariablesArrayChangedInPlaceIsSeenByLaterReads) {
  SetEditor(true);  // the editor makes the variable an array: its get nodes follow
  BlueVariableInfoPtr numbers = bp->_AddVariableEd("IntType");
  ASSERT_TRUE(numbers);
  numbers->SetIsArray(true);
  SetEditor(false);
  numbers->SetDefault(Ints({10, 20, 30}));
  value::TablePtr spec = value::Table::Make();
  // The get node's class depends on the variable it reads, so it is looked up from a stored
  // description that names the variable and not from a fixed path.
  spec->rawset(bd::RefVarName, Value(numbers->GetName()));
  BlueNodePtr read =
      bp->AddBluePrintNode(bp->GetContext()->ClassOfStoredNode(kGetVariableTemplate, *spec), 0, 0);
  ASSERT_TRUE(read);
  GraphDescription d;
  d.nodes.push_back({"set", ArrayPath("set_array_element_by_index"), {{2, value::Int(2)}}});
  testing::Entered(d, "set");
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  const auto pin = [](const value::TablePtr& pins) {
    return pins->rawget(1).asTable()->rawget("uid").asInteger().value_or(0);
  };
  // The get node was made outside the graph description, so the link is made directly between the
  // two pins. The new element follows afterwards, and Typed is not called in this test.
  ASSERT_TRUE(bp->LinkPinToPin(pin(read->outputs), pin(nodes.at("set")->inputs)));
  Literal(nodes.at("set"), 3, value::Int(99));
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
  bp->Run();
  RunEntered(nodes, "set");
  // The get node has to be updated again to read the variable after the change.
  read->Update();
  EXPECT_EQ(Elements(read->GetOutputByIndex(1)), (std::vector<std::int64_t>{10, 99, 30}));
  // Both outputs are the same table: the variable hands out its array and not a copy, which is why
  // the 99 at position 2 shows up without a node that writes the variable.
  EXPECT_EQ(read->GetOutputByIndex(1).tablePointer(), nodes.at("set")->GetOutputByIndex(1).tablePointer());
}

}  // namespace
}  // namespace glimmora::blueprint
