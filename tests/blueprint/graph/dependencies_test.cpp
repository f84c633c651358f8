// The resource files of a graph's input literals: deleting a pin or a node releases them from the
// host node's blueprint component; a library's function keeps its own list of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;
using Paths = std::vector<std::string>;

// Sets up a graph that is hosted by a real scene node, so that releasing a file can be observed in
// the source list of that node's blueprint component.
class Dependencies : public GraphTest {
 protected:
  Dependencies() {
    Declare("files", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.PathType), "path");
      k.RegisterInput(2, Value(c.BlueTextureEntity), "texture");
      k.RegisterInput(3, Value(c.DirectoryFileFilterType), "folder");
      k.RegisterInput(4, Value(c.StringType), "text");
    });
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("dependencies");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    component = std::static_pointer_cast<tamrixcore::BlueprintComponent>(
        host->CreateComponent(tamrixcore::CT_BLUEPRINT));
    // Ties the graph to the component before the awake; the releases checked below go to this
    // component's sources.
    component->InsertInstance(Value(bp), blueprint_defined::BlueprintInstanceKey);
    bp->_AwakeProcess();
  }
  // Runs before the scene, host and component members and the GraphTest base are destroyed, so the
  // runtime is still there to have its engine reset.
  ~Dependencies() override { rt->Get<tamrixcore::Engine>().Reset(); }

  // A node of "files" in `graph` whose literals name a path, a texture and a folder list, each a
  // source of the host's component; its text names a file that is no dependency.
  BlueNodePtr AddFiles(BluePrint& graph, const std::string& tag) {
    BlueNodePtr node = graph.AddBluePrintNode(Value("tests.nodes.files"), 0, 0);
    const Value literals[] = {Value(tag + ".path"), Value(tag + ".png"),
                              Value(value::Table::List({Value(tag + ".1"), Value(tag + ".2")})),
                              Value(tag + ".txt")};
    // Arg ids start at 1 and the array at 0: input 3, the folder, takes literals[2], the list of
    // two paths.
    for (std::int64_t argId = 1; argId <= 4; ++argId)
      graph.SetInputPinLiteral(PinUid(node->inputs, argId), literals[argId - 1]);
    // The text's file is appended as well, so that releasing it by mistake would show as a gap.
    // The order here is the order in which the expected lists name the files.
    for (const char* suffix : {".path", ".png", ".1", ".2", ".txt"}) component->AppendSource(tag + suffix);
    return node;
  }
  // Wraps several paths in a list table, the form in which a folder input holds its literal.
  static Value PathList(const Paths& paths) {
    auto list = value::Table::Make();
    for (const std::string& path : paths) list->push(Value(path));
    return Value(list);
  }
  // Reads the list from index 1 and expects strings throughout, as each entry is dereferenced
  // unchecked.
  static Paths Listed(const value::TablePtr& list) {
    Paths out;
    for (std::int64_t i = 1; i <= list->length(); ++i) out.push_back(*list->rawget(i).asString());
    return out;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<tamrixcore::BlueprintComponent> component;
};

TEST_F(Dependencies, DeletingAPinOrANodeByNameReleasesOneUseOfEachFileItsLiteralsName) {
  BlueNodePtr a = AddFiles(*bp, "a");
  AddFiles(*bp, "b");
  // Now "a.png" stands second and last in the sources. Deleting node a must take away one of the
  // two, and the later check shows the earlier one going.
  component->AppendSource("a.png");  // a second use of the texture elsewhere
  // Deleting one pin releases that pin's file and leaves those of the node's other inputs in
  // place.
  core::CallMethod(Value(bp), "DeleteNodePin", {value::Int(PinUid(a->inputs, 1))});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "remove depenedency a.path"));
  EXPECT_EQ(component->Sources(),
            (Paths{"a.png", "a.1", "a.2", "a.txt", "b.path", "b.png", "b.1", "b.2", "b.txt", "a.png"}));
  core::CallMethod(Value(bp), "DeleteBlueNode", {value::Int(a->uid)});
  for (const char* path : {"a.png", "a.1", "a.2"})
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, std::string("remove depenedency ") + path)) << path;
  EXPECT_FALSE(log.Contains("remove depenedency a.txt")) << "a text input names no dependency";
  EXPECT_EQ(component->Sources(), (Paths{"a.txt", "b.path", "b.png", "b.1", "b.2", "b.txt", "a.png"}));
}

// Contrasts two owners of the same kind of function: one created by a graph uses the component of
// the graph's host, one made without a graph uses its own dependency list.
TEST_F(Dependencies, AMemberFunctionReleasesItsOwnersSourcesAndALibraryFunctionItsOwnList) {
  std::shared_ptr<BlueFunction> member = bp->CreateFunction();
  ASSERT_TRUE(member);
  BlueNodePtr inMember = AddFiles(*member, "m");
  core::CallMethod(Value(member), "DeleteBlueNode", {value::Int(inMember->uid)});
  // The path, the texture and both folder entries are released through the owner's host; the
  // text's file stays.
  EXPECT_EQ(component->Sources(), (Paths{"m.txt"}));
  core::CallMethod(Value(member), "RefreshDependencyResource", {Value("m.txt"), Value("n.png")});
  EXPECT_TRUE(member->GetDependencies()->empty()) << "a member function keeps no list of its own";

  // No owning graph is passed, which makes this a library function. It is awakened with the same
  // host, so the component is within reach and still must not be touched.
  std::shared_ptr<BlueFunction> global = BlueFunction::Make(nullptr, "lib", 7);
  global->AwakeWith(Value(host));
  ASSERT_TRUE(global->IsGlobalFunction());
  // This also appends the five "g" files to the component, so a release that went there by mistake
  // would change its sources.
  BlueNodePtr inGlobal = AddFiles(*global, "g");
  // The steps build on one another, each starting from the list the one before left, so their
  // order matters. RefreshDependencyResource takes the old literal and the new one, with an absent
  // value for no old literal.
  const struct {
    const char* what;
    std::function<void()> step;
    Paths listed;
  } steps[] = {
      {"a literal set",
       [&] {
         core::CallMethod(Value(global), "RefreshDependencyResource", {Value(), Value("g.path")});
       },
       {"g.path"}},
      {"a list set",
       [&] {
         // Duplicates are kept: "g.path" is now listed twice, once for the literal and once from
         // the list.
         core::CallMethod(Value(global), "RefreshDependencyResource",
                          {Value(), PathList({"g.1", "g.2", "g.path"})});
       },
       {"g.path", "g.1", "g.2", "g.path"}},
      {"a literal changed",
       [&] {
         // One use of the old path goes and the new one is added at the end: of g.path, g.1, g.2,
         // g.path the first is dropped, leaving g.1, g.2, g.path, g.png.
         core::CallMethod(Value(global), "RefreshDependencyResource", {Value("g.path"), Value("g.png")});
       },
       {"g.1", "g.2", "g.path", "g.png"}},
      {"paths removed by name",
       [&] {
         // "none" is not in the list and is passed over without effect on the others.
         core::CallMethod(Value(global), "_RemoveInputDependency", {PathList({"g.2", "none"})});
       },
       {"g.1", "g.path", "g.png"}},
      {"its node deleted",
       [&] { core::CallMethod(Value(global), "DeleteBlueNode", {value::Int(inGlobal->uid)}); },
       {}}};
  // Taken after the nodes were added, so it holds the "g" files and must stay the same through all
  // steps.
  const Paths sources = component->Sources();
  for (const auto& [what, step, listed] : steps) {
    SCOPED_TRACE(what);
    step();
    EXPECT_EQ(Listed(global->GetDependencies()), listed);
    EXPECT_EQ(component->Sources(), sources) << "no node's component holds a library function's files";
  }
}

// The component's operations can be called by name and answer with a value list. Removing takes
// one of two equal sources and answers true; an unknown source answers false and changes nothing.
TEST_F(Dependencies, AHostComponentAnswersItsSourcesByName) {
  engine::CallOperation(Value(component), "AppendSource", {Value("x.png")});
  engine::CallOperation(Value(component), "AppendSource", {Value("x.png")});
  EXPECT_EQ(engine::CallOperation(Value(component), "RemoveSource", {Value("x.png")}),
            value::Values{value::Bool(true)});
  EXPECT_EQ(component->Sources(), (Paths{"x.png"}));
  EXPECT_EQ(engine::CallOperation(Value(component), "RemoveSource", {Value("y.png")}),
            value::Values{value::Bool(false)});
}

}  // namespace
}  // namespace glimmora::blueprint
