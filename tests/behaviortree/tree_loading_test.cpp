/*
 * Holds the loader to its contract: which files it refuses and with what message, how names and
 * ids are resolved, and what the finished tree then does. LoadError turns the message of a refusal
 * into a string to compare, and Chain generates deep or doubling trees. Tests that need to see
 * which nodes were built or run register probes writing to a ProbeLog, which is made before the
 * registry and the tree that use it. Each test makes a TestRuntime first, since ids and the root
 * table belong to the runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/support/probe_nodes.h"
#include "behaviortree/tick.h"
#include "behaviortree/tressel3.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"

namespace glimmora::behaviortree {
namespace {

using testing::ProbeLog;
using testing::ProbeNodes;
using value::Int;
using value::Value;

// The message of the error that loading the text raises, or "" when it loads.
std::string LoadError(const std::string& text, const NodeRegistry* names = nullptr) {
  // Catches value::Error alone, so an exception of another type escapes and fails the test. A null
  // names leaves the root table as the source of classes.
  BehaviorTree tree;
  try {
    tree.load(Value(text), names);
  } catch (const value::Error& e) {
    return e.what();
  }
  return "";
}

TEST(TreeLoading, RefusesMalformedFilesWithTheRuntimeMessages) {
  glimmora::testing::TestRuntime rt;
  struct Case {
    const char* name;
    const char* json;
    std::string error;
  };
  const std::string invalid(kInvalidTreeText);
  // A property is not converted to its parameter's kind: the text "3" is refused for maxLoop. An
  // unknown name gets its own message, and that message carries the name whole, colon included.
  const Case cases[] = {
      {"no nodes", R"json({"root": "a"})json", invalid},
      {"not an object", R"json([1, 2])json", invalid},
      {"a number", "5", invalid},
      {"nodes a text", R"json({"nodes": "a"})json", invalid},
      {"node not an object", R"json({"nodes": {"a": 3}})json", invalid},
      {"name missing", R"json({"nodes": {"a": {}}})json", invalid},
      {"name a number", R"json({"nodes": {"a": {"name": 5}}})json", invalid},
      {"properties a text", R"json({"nodes": {"a": {"name": "Succeeder", "properties": "x"}}})json", invalid},
      {"id a list", R"json({"nodes": {"a": {"name": "Succeeder", "id": [1]}}})json", invalid},
      {"title a number", R"json({"nodes": {"a": {"name": "Succeeder", "title": 1}}})json", invalid},
      {"child a number", R"json({"nodes": {"a": {"name": "Inverter", "child": 1}}})json", invalid},
      {"children a text", R"json({"nodes": {"a": {"name": "Sequence", "children": "b"}}})json", invalid},
      {"children hold a number", R"json({"nodes": {"a": {"name": "Sequence", "children": [1]}}})json",
       invalid},
      {"root a list", R"json({"root": [], "nodes": {}})json", invalid},
      {"tree properties a number", R"json({"properties": 1, "nodes": {}})json", invalid},
      {"property of the wrong kind",
       R"json({"nodes": {"a": {"name": "Limiter", "properties": {"maxLoop": "3"}}}})json", invalid},
      {"unknown name", R"json({"nodes": {"a": {"name": "Sequence"}, "b": {"name": "Jump:Over"}}})json",
       "Error : BehaviorTree.load : Invalid node name : Jump:Over."},
      {"not a node class", R"json({"nodes": {"a": {"name": "Blackboard"}}})json",
       "Error : BehaviorTree.load : Invalid node name : Blackboard."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadError(c.json), c.error);
  }
}

TEST(TreeLoading, InvalidNodeNameStandsBetweenTheLastColonAndTheFullStop) {
  glimmora::testing::TestRuntime rt;
  const std::string error = LoadError(R"json({"nodes": {"x": {"name": "Mystery"}}})json");
  ASSERT_EQ(error.back(), '.');
  // With p the last colon, the text from p is ": Mystery.", 10 characters: p + 2 skips the colon
  // and the space, and 10 - 3 leaves the 7 of the name. This holds for names without a colon;
  // Jump:Over would come out as ver.
  EXPECT_EQ(error.substr(error.rfind(':') + 2, error.size() - error.rfind(':') - 3), "Mystery");
}

TEST(TreeLoading, TextThatIsNoJsonRaisesTheReadersError) {
  glimmora::testing::TestRuntime rt;
  // The text stops inside nodes, so the JSON reader fails before the loader has a file to judge.
  const std::string error = LoadError(R"({"nodes": {)");
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error, kInvalidTreeText);
  BehaviorTree tree;
  EXPECT_THROW(tree.load(Int(3)), value::Error) << "an input that is neither text nor record";
}

// The search must cover nodes the root does not reach, and must tell a node on the current path
// from one merely seen before: in the last file c is reached three times and no path returns to
// it.
TEST(TreeLoading, RefusesReferencesThatLeadBackUp) {
  glimmora::testing::TestRuntime rt;
  const char* loops[] = {
      R"json({"root": "a", "nodes": {"a": {"name": "Inverter", "child": "a"}}})json",
      R"json({"root": "a", "nodes": {"a": {"name": "Sequence", "children": ["b"]},
                                   "b": {"name": "Priority", "children": ["c"]},
                                   "c": {"name": "Inverter", "child": "a"}}})json",
      // A loop that nothing references is refused too.
      R"json({"root": "s", "nodes": {"s": {"name": "Succeeder"},
                                   "x": {"name": "Inverter", "child": "y"},
                                   "y": {"name": "Limiter", "child": "x"}}})json",
  };
  for (const char* json : loops) {
    SCOPED_TRACE(json);
    EXPECT_EQ(LoadError(json), kInvalidTreeText);
  }
  // A subtree shared by two parents is no loop.
  EXPECT_EQ(LoadError(R"json({"root": "a", "nodes": {"a": {"name": "Sequence", "children": ["b", "c", "c"]},
                                                  "b": {"name": "Inverter", "child": "c"},
                                                  "c": {"name": "Succeeder"}}})json"),
            "");
}

// A chain of `depth` Inverters over a Succeeder, or `depth` Sequences whose children are the next
// level twice over.
std::string Chain(int depth, bool doubled) {
  // Builds n0 to n(depth - 1) plus the leaf n(depth), so depth + 1 nodes and as many levels in
  // both forms.
  std::string nodes;
  for (int i = 0; i < depth; ++i) {
    const std::string next = "\"n" + std::to_string(i + 1) + "\"";
    nodes += "\"n" + std::to_string(i) + "\": " +
             (doubled ? "{\"name\": \"Sequence\", \"children\": [" + next + ", " + next + "]}, "
                      : "{\"name\": \"Inverter\", \"child\": " + next + "}, ");
  }
  nodes += "\"n" + std::to_string(depth) + "\": {\"name\": \"Succeeder\"}";
  return "{\"root\": \"n0\", \"nodes\": {" + nodes + "}}";
}

TEST(TreeLoading, RefusesRootsTooDeepOrTooWideToRun) {
  glimmora::testing::TestRuntime rt;
  // kMaxDepth - 1 Inverters and the Succeeder make exactly kMaxDepth levels; one Inverter more is
  // refused.
  EXPECT_EQ(LoadError(Chain(BehaviorTree::kMaxDepth - 1, false)), "");
  EXPECT_EQ(LoadError(Chain(BehaviorTree::kMaxDepth, false)), kInvalidTreeText);
  // Doubling makes visits, not nodes, the cost: 11 nodes give 1 + 2 + 4 + ... + 1024 = 2047
  // visits, and 61 nodes give 2^61 - 1. Counting nodes alone would let the second one through.
  EXPECT_EQ(LoadError(Chain(10, true)), "") << "2047 visits";
  EXPECT_EQ(LoadError(Chain(60, true)), kInvalidTreeText) << "a pass would visit 2^61 nodes";
}

TEST(TreeLoading, ALongChainIsCheckedWithoutADeepStack) {
  glimmora::testing::TestRuntime rt;
  // Built as a decoded record: far deeper than a walk by recursion could go.
  constexpr int kLength = 60000;
  value::TablePtr nodes = value::Table::Make();
  for (int i = 0; i < kLength; ++i) {
    value::TablePtr node = value::Table::Make();
    node->rawset("name", Value("Inverter"));
    // The last Inverter names n60000, which is no node, so the chain ends there without a
    // Succeeder.
    node->rawset("child", Value("n" + std::to_string(i + 1)));
    nodes->rawset("n" + std::to_string(i), Value(node));
  }
  value::TablePtr file = value::Table::Make();
  file->rawset("root", Value("n0"));
  file->rawset("nodes", Value(nodes));
  BehaviorTree tree;
  try {
    tree.load(Value(file));
    ADD_FAILURE() << "a chain of " << kLength << " levels loaded";
  } catch (const value::Error& e) {
    EXPECT_EQ(e.what(), kInvalidTreeText);
  }
}

TEST(TreeLoading, ARefusedLoadLeavesTheTreeAsItWas) {
  glimmora::testing::TestRuntime rt;
  ProbeLog log;
  NodeRegistry names = ProbeNodes(log);
  BehaviorTree tree;
  tree.load(
      Value(R"json({"title": "first", "root": "p", "nodes": {"p": {"name": "Probe", "title": "p"}}})json"),
      &names);
  // The root q is valid and the bad name comes after it, so the title and nodes of the second file
  // must not reach the tree before all its names are resolved.
  EXPECT_THROW(tree.load(Value(R"json({"title": "second", "root": "q",
                                      "nodes": {"q": {"name": "Probe"}, "r": {"name": "Nope"}}})json"),
                         &names),
               value::Error);
  EXPECT_EQ(tree.title, "first");
  Blackboard board;
  tree.tick({}, &board);
  EXPECT_EQ(log.ticks, std::vector<std::string>{"p"});
}

TEST(TreeLoading, OwnerTableComesBeforeTheRootTable) {
  glimmora::testing::TestRuntime rt;
  ProbeLog log;
  NodeRegistry names;
  // A Probe under the name Succeeder writes to the log, which the standard class does not, so the
  // entry mine shows whose factory was used.
  names.Register("Succeeder",
                 [&log](const NodeArgs& args) { return std::make_unique<testing::Probe>(args, log); });
  BehaviorTree tree;
  tree.load(Value(R"json({"root": "s", "nodes": {"s": {"name": "Succeeder", "title": "mine"},
                                               "f": {"name": "Failer"}}})json"),
            &names);
  Blackboard board;
  tree.tick({}, &board);
  EXPECT_EQ(log.ticks, std::vector<std::string>{"mine"});
  EXPECT_EQ(tree.nodes()[1]->name, "Failer") << "names the owner lacks come from the root table";
}

TEST(TreeLoading, ChildrenAreTickedInListOrderWhateverTheOrderOfNodes) {
  glimmora::testing::TestRuntime rt;
  ProbeLog log;
  NodeRegistry names = ProbeNodes(log);
  BehaviorTree tree;
  // The probes have no answers and so succeed, which keeps the Sequence going to its end; the file
  // lists them as c, a, b.
  tree.load(Value(R"json({"root": "seq", "nodes": {
                 "c": {"name": "Probe", "title": "c"}, "a": {"name": "Probe", "title": "a"},
                 "seq": {"name": "Sequence", "children": ["b", "missing", "c", "a"]},
                 "b": {"name": "Probe", "title": "b"}}})json"),
            &names);
  Blackboard board;
  tree.tick({}, &board);
  EXPECT_EQ(log.ticks, (std::vector<std::string>{"b", "c", "a"})) << "keys that name no node are left out";
}

TEST(TreeLoading, IdsAreConsecutiveAndAFileIdReplacesTheGeneratedOne) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree first;
  BehaviorTree second;
  ASSERT_TRUE(first.id().isInteger());
  EXPECT_EQ(*second.id().asInteger(), *first.id().asInteger() + 1);
  // Marks where the counter stands. If this is 3, the tree takes 4, the first node draws 5 and
  // drops it for seq-1, the second gets 6, and the next call returns 7, so loading draws no other
  // ids.
  const std::int64_t before = createUUID();

  BehaviorTree tree;
  tree.load(Value(R"json({"root": "a", "nodes": {"a": {"name": "Sequence", "id": "seq-1", "children": ["b"]},
                                               "b": {"name": "Succeeder"}}})json"));
  EXPECT_EQ(*tree.id().asInteger(), before + 1);
  ASSERT_EQ(tree.nodes().size(), 2u);
  EXPECT_EQ(tree.nodes()[0]->id(), Value("seq-1"));
  EXPECT_EQ(tree.nodes()[1]->id(), Int(before + 3)) << "the first node took the id before";
  EXPECT_EQ(createUUID(), before + 4);
}

TEST(TreeLoading, FileFieldsReplaceTheDefaults) {
  glimmora::testing::TestRuntime rt;
  ProbeLog log;
  NodeRegistry names = ProbeNodes(log);
  BehaviorTree tree;
  EXPECT_EQ(tree.title, "The behavior tree");
  EXPECT_EQ(tree.description, "Default description");
  tree.load(decodeJson(R"json({"title": "T", "description": "D", "properties": {"k": 1}, "root": "w",
                              "nodes": {"w": {"name": "Wait", "title": "wait a bit", "description": "d",
                                              "properties": {"milliseconds": 500}},
                                        "p": {"name": "Probe"}}})json"),
            &names);
  EXPECT_EQ(tree.title, "T");
  EXPECT_EQ(tree.description, "D");
  EXPECT_EQ(tree.properties->rawget("k"), Int(1));
  const BaseNode& wait = *tree.root();
  EXPECT_EQ(wait.name, "Wait");
  EXPECT_EQ(wait.title, "wait a bit");
  EXPECT_EQ(wait.description, "d");
  EXPECT_EQ(wait.properties->rawget("milliseconds"), Int(500));
  // Wait comes from the root table and does not count, so the one probe is p, which the root does
  // not reach.
  EXPECT_EQ(log.built, 1) << "nodes that nothing references are built too";
  EXPECT_EQ(log.builtWithoutProperties, 1);
  // The factory gets no properties for p, yet the node ends up with an empty table, not a null
  // one.
  EXPECT_TRUE(tree.nodes()[1]->properties && tree.nodes()[1]->properties->empty());
}

TEST(TreeLoading, ChildKeysThatNameNoNodeOrDoNotApplyAreLeftOut) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree tree;
  // The key s does name a node, so it is the class that decides: an Inverter takes child but not
  // children, a Sequence children but not child, an action neither.
  tree.load(Value(R"json({"root": "inv", "nodes": {
                 "inv": {"name": "Inverter", "child": "nobody", "children": ["s"]},
                 "seq": {"name": "Sequence", "child": "s"},
                 "act": {"name": "Succeeder", "child": "s", "children": ["s"]},
                 "s": {"name": "Succeeder"}}})json"));
  for (const auto& node : tree.nodes()) EXPECT_TRUE(node->Children().empty()) << node->name;
  Blackboard board;
  Tick tick(tree, {}, &board);
  EXPECT_EQ(tree.root()->_execute(tick), Status::ERROR) << "a decorator without a child";
}

TEST(TreeLoading, PassesDemandABlackboardExceptReset) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree tree;
  tree.load(Value(R"json({"root": "a", "nodes": {"a": {"name": "MemSequence", "children": []}}})json"));
  const std::string text(kBlackboardText);
  try {
    tree.tick({}, nullptr);
    ADD_FAILURE() << "tick ran without a board";
  } catch (const value::Error& e) {
    EXPECT_EQ(e.what(), text);
  }
  try {
    tree.init({}, nullptr);
    ADD_FAILURE() << "init ran without a board";
  } catch (const value::Error& e) {
    EXPECT_EQ(e.what(), text);
  }
  EXPECT_NO_THROW(tree.reset({}, nullptr));
}

TEST(TreeLoading, ATreeWithoutARootRunsNothing) {
  glimmora::testing::TestRuntime rt;
  ProbeLog log;
  NodeRegistry names = ProbeNodes(log);
  Blackboard board;
  BehaviorTree never;
  // Without a root there is nothing to run, but a null board still throws, so a missing root does
  // not excuse a missing board.
  EXPECT_NO_THROW(never.tick({}, &board));
  EXPECT_THROW(never.tick({}, nullptr), value::Error);
  EXPECT_TRUE(never.dump().isAbsent());

  BehaviorTree rootless;
  // A root key that names no node is no reason to refuse the file: the load succeeds, p is built,
  // and the three passes reach nothing.
  rootless.load(Value(R"json({"root": "gone", "nodes": {"p": {"name": "Probe"}}})json"), &names);
  rootless.init({}, &board);
  rootless.tick({}, &board);
  rootless.reset({}, &board);
  EXPECT_TRUE(log.ticks.empty() && log.inits.empty() && log.resets.empty());
  EXPECT_EQ(rootless.root(), nullptr);
}

TEST(TreeLoading, DumpDescribesTheTree) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree tree;
  tree.load(Value(
      R"json({"title": "T", "root": "a", "nodes": {"a": {"name": "Succeeder", "id": "root-id"}}})json"));
  value::TablePtr dump = tree.dump().asTable();
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->rawget("title"), Value("T"));
  EXPECT_EQ(dump->rawget("description"), Value("Default description"));
  // The root is given by its id, here the one from the file, and not by its key a.
  EXPECT_EQ(dump->rawget("root"), Value("root-id"));
  // Compares the table pointers: the dump shares the tree's properties, so a change through one
  // shows in the other.
  EXPECT_EQ(dump->rawget("properties").asTable(), tree.properties);
  // Empty although the tree holds a node.
  EXPECT_TRUE(dump->rawget("nodes").asTable()->empty());
  EXPECT_TRUE(dump->rawget("custom_nodes").asTable()->empty());
}

}  // namespace
}  // namespace glimmora::behaviortree
