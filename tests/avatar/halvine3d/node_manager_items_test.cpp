// The node manager as the loaders reach it through the facade: an item replacing one of its type, the
// exclusions between items, the skin binding of the items present when the skeleton arrives, the
// expression meshes, what it answers of its items (also to a script) and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/model/item_node_value.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/utility.h"
#include "node_manager_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine_constants.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using Strings = std::vector<std::string>;

// Whether every mesh of the item is shown (true), every one hidden (false), or neither (nothing).
std::optional<bool> Shown(const SkinedRenderNode& item) {
  // The flags narrow from opposite ends: a shown mesh clears none, a hidden one clears all.
  bool all = true, none = true;
  for (const auto& mesh : item.subNodes) {
    const bool shown = mesh->IsRenderProperty(tamrixcore::RP_SHOW);
    all = all && shown;
    none = none && !shown;
  }
  // The flags agree in two cases, and both answer nothing: a mix of shown and hidden meshes leaves
  // both false, and an item without meshes leaves both true. With one mesh shown and one hidden,
  // all falls at the hidden one and none at the shown one.
  if (all == none) return std::nullopt;
  return all;
}

// The cast passes an empty pointer through, so a mesh without a skin component answers null. The
// tests below read that null as "not bound to a skeleton".
std::shared_ptr<tamrixcore::SkinComponent> SkinOf(const render::RenderNode& mesh) {
  return std::dynamic_pointer_cast<tamrixcore::SkinComponent>(mesh.GetComponent(tamrixcore::CT_SKIN));
}

// Hears the item events after the node manager (it registers later) and notes, at each, whether the
// manager's item of one type is shown.
class ShowWatcher : public Receiver {
 public:
  // The manager is held by reference and read again at each event, so it must outlive the watcher.
  ShowWatcher(const NodeManager& manager, std::string type) : manager_(manager), type_(std::move(type)) {}
  void Register(EventObserver& observer) override {
    for (std::string_view event : {Event::ON_CREATE_MESH_NODE, Event::ON_CREATE_MESH_NODE_FINISHED})
      observer.Register(
          event, CreateInovation(this, [name = std::string(event)](ShowWatcher* self, const value::Values&) {
            // The handler owns a copy of the event's name, because it runs long after the loop
            // variable has gone.
            self->Note(name);
          }));
  }
  Strings notes;

 private:
  // The item is looked up afresh at every event, so after a replacement the note speaks of the new
  // item and not of the one it replaced.
  void Note(const std::string& event) {
    const auto item = manager_.items().find(type_);
    // Comparing an empty optional with true or false gives false, so the nothing that Shown
    // answers falls through both comparisons and ends as "mixed". The lookup for the end of the
    // map comes first, since the other branches dereference the iterator.
    const std::string state = item == manager_.items().end()  ? "absent"
                              : Shown(*item->second) == true  ? "shown"
                              : Shown(*item->second) == false ? "hidden"
                                                              : "mixed";
    notes.push_back(event + " " + type_ + " " + state);
  }
  const NodeManager& manager_;
  std::string type_;
};

// The roots are there before any load, while the skeleton pointers are still empty. Code that
// reads the manager early can therefore rely on the roots but has to check the skeleton.
TEST_F(NodeManagerTest, TheRootsExistFromTheStartAndHoldNothing) {
  ASSERT_TRUE(manager_.parentNode());
  ASSERT_TRUE(manager_.expressionRoot());
  EXPECT_NE(manager_.parentNode()->node, manager_.expressionRoot()->node);
  EXPECT_EQ(manager_.parentNode(), manager_.parentNode()) << "the same root at every read";
  EXPECT_TRUE(manager_.parentNode()->node->GetChildrens().empty());
  EXPECT_TRUE(manager_.items().empty());
  EXPECT_TRUE(manager_.GetSoftbodies().empty());
  EXPECT_TRUE(manager_.expressionNodes().empty());
  EXPECT_FALSE(manager_.skeletonNode);
  EXPECT_FALSE(manager_.skeletonNodePose);
}

TEST_F(NodeManagerTest, ASecondItemOfATypeHidesTheFirstWhichStaysAttachedAndOnlyTheSecondIsAnswered) {
  LoadItems({Item("top", {"top.mesh", "hair.mesh"})});
  // This is a copy of the shared pointer, not a reference into the map. The second load puts
  // another item under the same key, and the checks on the first one need it afterwards.
  const std::shared_ptr<SkinedRenderNode> first = manager_.items().at("top");
  EXPECT_EQ(Shown(*first), true);
  LoadItems({Item("top", {"top.mesh"})});
  const std::shared_ptr<SkinedRenderNode> second = manager_.items().at("top");
  ASSERT_NE(first, second);
  EXPECT_EQ(Shown(*first), false);
  EXPECT_EQ(Shown(*second), true);
  EXPECT_EQ(manager_.items().size(), 1u);
  // Hidden, not released: both hang below the avatar root.
  for (const auto& item : {first, second}) {
    EXPECT_EQ(item->node->GetParent(), manager_.parentNode()->node);
    EXPECT_FALSE(item->node->isReleased());
  }
  // Mesh numbers start at 1, so number 1 is subNodes[0]. The lookup goes by the item now
  // registered for the type, which is why the hidden top's second mesh can no longer be reached.
  EXPECT_EQ(manager_.GetMeshNode("top", 1), second->subNodes[0]);
  EXPECT_EQ(manager_.GetMeshNode("top", 2), nullptr) << "the first top had a second mesh; the second has not";
}

TEST_F(NodeManagerTest, AnExcludedItemIsHiddenAtTheEndOfTheExcludingLoadAndAgainAtTheEndOfItsOwn) {
  // The receivers take ownership of the watcher; the reference is kept only to read its notes at
  // the end.
  auto& watcher = static_cast<ShowWatcher&>(
      runtime_.Get<Receivers>().Add(std::make_unique<ShowWatcher>(manager_, "pants")));
  // The list given with an item names the types whose presence hides that item. Here the pants
  // give way to a dress and the dress has no list, so no load hides the dress.
  LoadItems({Item("pants", {"top.mesh"}, Strings{"dress"})});
  LoadItems({Item("dress", {"hair.mesh"})});
  // Held from here on to show that the two later pants loads leave the dress as it was.
  const std::shared_ptr<SkinedRenderNode> dress = manager_.items().at("dress");
  LoadItems({Item("pants", {"top.mesh"}, Strings{"dress"})});
  // Without an exclusion of its own the type keeps the list it was given before.
  LoadItems({Item("pants", {"top.mesh"})});
  // Each of the four loads adds two notes. The first finds no dress, so the pants stay shown. The
  // dress load hides them only at its finished event. Both later pants loads bring a new, shown
  // item that is hidden again when its own load finishes, the last one through the remembered list
  // alone.
  EXPECT_EQ(watcher.notes,
            (Strings{"OnCreateMeshNode pants shown", "OnCreateMeshNodeFinished pants shown",
                     "OnCreateMeshNode pants shown", "OnCreateMeshNodeFinished pants hidden",
                     "OnCreateMeshNode pants shown", "OnCreateMeshNodeFinished pants hidden",
                     "OnCreateMeshNode pants shown", "OnCreateMeshNodeFinished pants hidden"}));
  EXPECT_EQ(Shown(*dress), true) << "the excluding item itself stays shown";
  EXPECT_EQ(manager_.exclusions(), (std::map<std::string, Strings>{{"pants", {"dress"}}}));
}

TEST_F(NodeManagerTest, ExclusionsOnlyHideAndAnExclusionOfATypeNeverLoadedHidesNothing) {
  // Hair excludes a hat nobody wears; the skirt excludes the pants and the dress.
  LoadItems(
      {Item("hair", {"hair.mesh"}, Strings{"hat"}), Item("skirt", {"top.mesh"}, Strings{"pants", "dress"})});
  // A list has an effect only through types that are loaded. No hat is, so the hair stays shown
  // here and after both later loads.
  EXPECT_EQ(Shown(*manager_.items().at("hair")), true);
  EXPECT_EQ(Shown(*manager_.items().at("skirt")), true);
  LoadItems({Item("dress", {"hair.mesh"})});
  // One loaded type out of the list is enough: the dress hides the skirt although no pants were
  // ever loaded.
  EXPECT_EQ(Shown(*manager_.items().at("skirt")), false);
  // An item that is loaded afterwards and excluded by nobody leaves the hidden skirt hidden.
  LoadItems({Item("shoes", {"top.mesh"})});
  // Finishing a load does not show again what an earlier load has hidden, even though this one has
  // nothing to do with the skirt.
  EXPECT_EQ(Shown(*manager_.items().at("skirt")), false);
  EXPECT_EQ(Shown(*manager_.items().at("hair")), true);
}

// Skins are bound when the skeleton arrives, over the items registered at that moment. The order
// of the three loads is therefore the point of the test: resource, skeleton, and then the head
// that comes too late.
TEST_F(NodeManagerTest, ItemsLoadedBeforeTheSkeletonAreSkinnedToItAndOneLoadedAfterIsShownUnskinned) {
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  LoadSkeleton(Skeleton::Default);
  ASSERT_TRUE(manager_.skeletonNode);
  EXPECT_FALSE(manager_.skeletonNodePose) << "no inverse kinematics asked for";
  for (const char* type : {"Top", "Hair"}) {
    const std::shared_ptr<SkinedRenderNode> item = manager_.items().at(type);
    // An item without meshes would let the loop below pass without checking anything.
    ASSERT_FALSE(item->subNodes.empty());
    for (const auto& mesh : item->subNodes) {
      const auto skin = SkinOf(*mesh);
      ASSERT_TRUE(skin) << type;
      EXPECT_TRUE(skin->HasScale) << type << ": the default skeleton carries scale";
      EXPECT_EQ(skin->GetSkeleton(), manager_.skeletonNode->skeleton) << type;
    }
  }
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/head.json"));
  const std::shared_ptr<SkinedRenderNode> head = manager_.items().at("Head");
  EXPECT_EQ(Shown(*head), true);
  // The late head is shown like any other item but has no skin component, so it does not follow
  // the skeleton.
  EXPECT_FALSE(SkinOf(*head->subNodes[0]));
}

// Counterpart to the test above: the skin's HasScale follows the skeleton that was loaded, so both
// of its values are covered.
TEST_F(NodeManagerTest, ASkeletonWithoutScaleBindsTheSkinsWithoutScale) {
  LoadItems({Item("body", {"top.mesh"})});
  LoadSkeleton(Skeleton::Humanoid);
  const auto skin = SkinOf(*manager_.items().at("body")->subNodes[0]);
  ASSERT_TRUE(skin);
  EXPECT_FALSE(skin->HasScale);
  EXPECT_EQ(skin->GetSkeleton(), manager_.skeletonNode->skeleton);
}

TEST_F(NodeManagerTest, BlendShapeAndMorphMeshesAreExpressionNodesBelowTheExpressionRootInAnnouncementOrder) {
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/head.json"));
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  const auto& nodes = manager_.expressionNodes();
  // The indexing below needs all three nodes, hence an assertion that ends the test. Two of them
  // come from the head's resource, loaded first, and the third from the second load.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0], manager_.GetMeshNode("Head", 1));
  EXPECT_EQ(nodes[1], manager_.GetMeshNode("Eyes", 1));
  EXPECT_EQ(nodes[2], manager_.GetMeshNode("Top", 2));
  for (const MeshNodePtr& node : nodes) EXPECT_EQ(node->node->GetParent(), manager_.expressionRoot()->node);
  EXPECT_EQ(manager_.GetMeshNode("Top", 1)->node->GetParent(), manager_.items().at("Top")->node)
      << "a mesh without expressions stays below its item";
  // Still an item's mesh: shown and hidden with it.
  EXPECT_TRUE(nodes[2]->IsRenderProperty(tamrixcore::RP_SHOW));
  // The old Top's second mesh hangs below the expression root and not below its item, so hiding
  // the item has to reach it through the item's own mesh list. The expression list still holds it
  // after the replacement, which is why nodes[2] can be read again here.
  LoadItems({Item("Top", {"top.mesh"})});
  EXPECT_FALSE(nodes[2]->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(NodeManagerTest, WhatIsNeverLoadedOrLiesPastAnItemsMeshesIsAnsweredWithNothing) {
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  const struct {
    const char* type;
    int n;
    int expected;  // the mesh of the Top item, from 1; 0 for none
  } cases[] = {{"Top", 1, 1},  {"Top", 2, 2}, {"Top", 0, 0}, {"Top", 3, 0},
               {"Top", -1, 0}, {"Hat", 1, 0}, {"top", 1, 0}, {"", 1, 0}};
  // The expected meshes are taken from the item itself, so a right answer is the very same mesh
  // and not just some mesh.
  const auto& top = manager_.items().at("Top")->subNodes;
  for (const auto& c : cases) {
    // The table counts from 1 as GetMeshNode does: expected 2 means top[1], and 0 means null.
    // Zero, a negative number and one past the end all answer null, as does "top" in lower case,
    // since types are matched by exact spelling.
    const auto expected = c.expected ? top[static_cast<std::size_t>(c.expected - 1)] : nullptr;
    EXPECT_EQ(manager_.GetMeshNode(c.type, c.n), expected) << c.type << " " << c.n;
  }
}

TEST_F(NodeManagerTest, EventsWithoutWhatTheyCarryAreRefusedLoggedAndChangeNothing) {
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  auto& observer = runtime_.Get<EventObserver>();
  // A well-formed item value, so that the case without a type is refused for the missing type
  // alone.
  const value::Value top(std::make_shared<ItemNodeValue>(manager_.items().at("Top")));
  const value::Value skeletonless(value::Table::Make());
  const struct {
    const char* name;
    std::string_view event;
    value::Values payload;
    const char* logged;
  } cases[] = {
      {"a skeleton list without a skeleton node",
       Event::ON_CREATE_SKELETON_FINISHED,
       {PayloadList({value::Bool(true), value::Value(), value::Value()})},
       "without a skeleton node"},
      {"a skeleton list whose skeleton is a text",
       Event::ON_CREATE_SKELETON_FINISHED,
       {PayloadList({value::Bool(false), value::Value("skeleton"), value::Value()})},
       "without a skeleton node"},
      {"no list at all", Event::ON_CREATE_SKELETON_FINISHED, {}, "without a skeleton node"},
      {"an item without a type",
       Event::ON_CREATE_MESH_NODE,
       {PayloadList({value::Value(), value::Value(), top})},
       "without a text type"},
      {"an item without a parent node",
       Event::ON_CREATE_MESH_NODE,
       {PayloadList({value::Value("Hat"), value::Value(), skeletonless})},
       "without a text type"},
      {"a soft body that is a table",
       Event::ON_CREATE_BULLET_FINISHED,
       {skeletonless},
       "without a soft body"},
      {"no soft body", Event::ON_CREATE_BULLET_FINISHED, {}, "without a soft body"},
      {"a blend-shape list without a mesh",
       Event::ON_CREATE_BLENDSHAPE_NODE,
       {PayloadList({value::Value("mesh")})},
       "without a mesh node"},
  };
  // Each case has a capture of its own, so an error logged for an earlier case cannot pass for
  // this one's.
  for (const auto& c : cases) {
    corelib::LogCapture log;
    observer.Fire(c.event, c.payload);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.name;
    // From here on the state must be what the one resource load left: no skeleton, two items, no
    // soft bodies, one expression node and no skin on the Top's meshes. The cases share one
    // manager, so a change made by one would also show in those after it.
    EXPECT_FALSE(manager_.skeletonNode) << c.name;
    EXPECT_EQ(manager_.items().size(), 2u) << c.name;
    EXPECT_EQ(manager_.items().at("Top"), ItemNodeOf(top)) << c.name;
    EXPECT_TRUE(manager_.GetSoftbodies().empty()) << c.name;
    EXPECT_EQ(manager_.expressionNodes().size(), 1u) << c.name;
    for (const auto& mesh : manager_.items().at("Top")->subNodes) EXPECT_FALSE(SkinOf(*mesh)) << c.name;
  }
  // An exclusion that is no list keeps the list the type had.
  corelib::LogCapture log;
  // The payload carries the registered Hair item under its own type, so the text in the place of
  // the exclusion list is the only thing wrong with it.
  observer.Fire(Event::ON_CREATE_MESH_NODE,
                {PayloadList({value::Value("Hair"), value::Value("Hat"),
                              value::Value(std::make_shared<ItemNodeValue>(manager_.items().at("Hair")))})});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no list"));
  EXPECT_EQ(manager_.exclusions().at("Hair"), Strings{"Hat"});
}

TEST_F(NodeManagerTest, AScriptReadsTheNodeManagerThroughTheFacade) {
  auto& host = runtime_.Get<script::ScriptHost>();
  // The chunk returns a function instead of a result, so the test can call it twice on the same
  // manager: once before anything is loaded, and once to load a resource and a skeleton from the
  // script and read the same fields again.
  const script::CompileResult compiled = host.CompileText("test:nodemgr.lua", R"(
    local halvine3D = require("halvine3d.halvine3d")
    return function(stage)
      local manager = halvine3D.GetNodeMgr()
      if stage == "before" then
        return { skeleton = manager.skeletonNode, pose = manager.skeletonNodePose, root = manager.parentNode,
                 missing = manager:GetMeshNode("Top", 1), bodies = #manager:GetSoftbodies() }
      end
      halvine3D.LoadResource("test:pkg/top/Halvine3D1.json")
      halvine3D.LoadSkeleton(false)
      return { skeleton = manager.skeletonNode, pose = manager.skeletonNodePose, root = manager.parentNode,
               second = manager:GetMeshNode("Top", 2), third = manager:GetMeshNode("Top", 3),
               refused = manager:GetMeshNode("Top", "two"), bodies = #manager:GetSoftbodies() }
    end
  )");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<value::Value> run = host.Run(compiled.chunk);
  ASSERT_TRUE(run);
  const auto call = [&](const char* stage) {
    return value::CallFirst(*run, {value::Value(stage)}).asTable();
  };
  const value::TablePtr before = call("before");
  ASSERT_TRUE(before);
  EXPECT_TRUE(before->rawget("skeleton").isNil());
  EXPECT_TRUE(before->rawget("missing").isNil());
  // The script is handed the engine node inside the root, not the object that wraps it, so the
  // comparison is with parentNode()->node.
  EXPECT_EQ(before->rawget("root").asHandle(), manager_.parentNode()->node);
  EXPECT_EQ(before->rawget("bodies").asNumber(), 0.0);

  corelib::LogCapture log;
  const value::TablePtr after = call("after");
  ASSERT_TRUE(after);
  EXPECT_EQ(SkeletonNodeOf(after->rawget("skeleton")), manager_.skeletonNode);
  ASSERT_TRUE(manager_.skeletonNode);
  EXPECT_TRUE(after->rawget("pose").isNil());
  EXPECT_EQ(after->rawget("second").asHandleOf<MeshNode>(), manager_.GetMeshNode("Top", 2));
  EXPECT_TRUE(after->rawget("third").isNil());
  // A text where the index belongs does not stop the script: the call answers nil, the rest of the
  // table is still built, and the refusal is found in the log.
  EXPECT_TRUE(after->rawget("refused").isNil());
  EXPECT_TRUE(log.Contains("argument 2 is refused")) << "GetMeshNode's index is an integer";
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
