// The mesh loader as the facade reaches it: the events of a load in order, interleaved with what the
// mesh nodes log while they are built (one timeline through the log), the item parent node and its
// sub-nodes, the refusals of paths that leave the package, and a second avatar after a release. The
// runtime's material manager dresses each mesh before this receiver hears its OnCreateMaterial.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/background_loader.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/material_manager.h"
#include "avatar/halvine3d/mesh_loader.h"
#include "avatar/halvine3d/model/item_node_value.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/skeleton_loader.h"
#include "avatar/halvine3d/utility.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine_constants.h"
#include "recording_receiver.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// The material file lines of the families the fixtures use.
const std::string kFabricLine = "SET MAT PATH docs:material/ske4bmat_pbr_cloth.material";
const std::string kHairLine = "SET MAT PATH docs:material/ske4bmathairartfriend.material";
const std::string kSkinLine = "SET MAT PATH docs:material/ske4bmat_skin_normal.material";
const std::string kDollEyeLine = "SET MAT PATH docs:halvine3d/dollmaterial/dolleye_skin.material";

// The events checked here carry one table as their first value, with its entries counted from 1. A
// payload without a table gives nil, so callers test the entry and not the payload.
value::Value Entry(const value::Values& payload, std::int64_t position) {
  const value::TablePtr list = value::Arg(payload, 0).asTable();
  return list ? list->rawget(position) : value::Value();
}

// Writes each event it hears into the log, with what the nodes it carries show at that moment, so
// that the events and the nodes' own lines ("SET MAT PATH ", "CREATE RESOURCE") form one timeline.
class TimelineReceiver : public Receiver {
 public:
  // One handler serves every event in kEvents. The name is captured by value, because the handler
  // runs long after this loop has ended.
  void Register(EventObserver& observer) override {
    for (const EventName& event : kEvents) {
      const std::string name(event.text);
      observer.Register(event.text,
                        CreateInovation(this, [name](TimelineReceiver* self, const value::Values& p) {
                          self->Hear(name, p);
                        }));
    }
  }

  // The position here is the number used in the log: meshes[0] is "mesh 1". Clearing the list
  // restarts the numbering.
  std::vector<MeshNodePtr> meshes;  // in OnCreateMaterial order
  // Gains one entry for each OnCreateMeshNode that carries a parent; exclusions is filled in the
  // same step.
  std::vector<std::shared_ptr<SkinedRenderNode>> parents;
  std::vector<value::Value> exclusions;
  // Both gain one entry for each mesh, "" where the payload holds no text, so that they stay in
  // step with meshes.
  std::vector<std::string> materialTypes, itemTypes;

 private:
  // Nodes are compared by address as RenderNode, because an item's sub-nodes are held by that base
  // type while meshes holds MeshNode. A node that no OnCreateMaterial announced gets the fallback
  // text, which makes the timeline comparison fail visibly.
  std::string Label(const std::shared_ptr<render::RenderNode>& node) const {
    for (std::size_t i = 0; i < meshes.size(); ++i)
      if (static_cast<render::RenderNode*>(meshes[i].get()) == node.get())
        return "mesh " + std::to_string(i + 1);
    return "an unknown mesh";
  }

  // Three events get details added to their line; any other is logged by its bare name at the end.
  // An event that lacks its node or parent is logged as such and records nothing, so a broken
  // payload shows up as a differing line and not as a crash.
  void Hear(const std::string& name, const value::Values& payload) {
    std::string line = "EVENT " + name;
    if (name == "OnCreateMaterial") {
      MeshNodePtr node = Entry(payload, 1).asHandleOf<MeshNode>();
      if (!node) return core::LOG(line + " without a node");
      // Has to come before Label, which finds the node by searching this list.
      meshes.push_back(node);
      const value::TablePtr material = Entry(payload, 2).asTable();
      materialTypes.push_back(
          material && material->rawget("Type").asString() ? *material->rawget("Type").asString() : "");
      itemTypes.push_back(Entry(payload, 3).asString() ? *Entry(payload, 3).asString() : "");
      // Readiness is read while the event is being handled. "not made" therefore shows that the
      // material is assigned before the mesh's resource is created.
      line += " " + Label(node) + (node->render->isReady() ? " made" : " not made");
      core::LOG(line);
      return;
    }
    if (name == "OnCreateBlendshapeNode") {
      MeshNodePtr node = Entry(payload, 1).asHandleOf<MeshNode>();
      if (!node) return core::LOG(line + " without a node");
      const tamrixcore::NodePtr parent = node->node->GetParent();
      // The number is how many children the parent has at this moment, this node included, or 0
      // without a parent. For the second mesh of an item it is 2, even if a third is attached
      // later.
      line += " " + Label(node) + (node->render->isReady() ? " made" : " not made") +
              (node->blendshape ? " blendshape" : "") + (node->morph ? " morph" : "") + " attached beside " +
              std::to_string(parent ? parent->GetChildrens().size() : 0);
    }
    // The entries are the item type, the exclusion and the parent node. The sub-nodes are listed
    // in the parent's own order, with the numbers they got from their earlier OnCreateMaterial
    // events.
    if (name == "OnCreateMeshNode") {
      std::shared_ptr<SkinedRenderNode> parent = ItemNodeOf(Entry(payload, 3));
      if (!parent) return core::LOG(line + " without a parent");
      parents.push_back(parent);
      exclusions.push_back(Entry(payload, 2));
      line += " " + (Entry(payload, 1).asString() ? *Entry(payload, 1).asString() : std::string("?")) + ":";
      for (const auto& sub : parent->subNodes) line += " " + Label(sub);
    }
    core::LOG(line);
  }
};

// The timeline: the lines of the events and of the mesh nodes, in order.
Strings Timeline(const corelib::LogCapture& log) {
  // Filtering keeps the captured order, which is what lets a test tell whether a node's line fell
  // before or after an event.
  Strings out;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("EVENT ") || line.text.starts_with("SET MAT PATH ") ||
        line.text.starts_with("CREATE RESOURCE"))
      out.push_back(line.text);
  return out;
}

class LoaderEventsTest : public ::testing::Test {
 protected:
  // The timeline is added after KeepTheLoadersOnly, because the Clear in there would drop a
  // registration made earlier. Coming last also puts it behind the loaders, so it hears each event
  // after they have acted on it.
  LoaderEventsTest()
      : runtime_(runtime::Current()),
        files_(runtime_.Get<corelib::IFileSystem>()),
        facade_(runtime_.Get<halvine3D>()) {
    files_.SetRoot("test:", std::string(GLIMMORA_TEST_DATA) + "/avatar");
    KeepTheLoadersOnly();
    timeline_ =
        static_cast<TimelineReceiver*>(&runtime_.Get<Receivers>().Add(std::make_unique<TimelineReceiver>()));
  }
  // The loaders alone: the node manager, which shows each item it hears of and moves the expression
  // meshes below a root of its own, keeps its registrations out of these tests (until an Initialize
  // registers every receiver again), so that the nodes are seen as the loaders leave them.
  void KeepTheLoadersOnly() {
    // Clear drops the registrations but leaves the receivers in Receivers, which is why Initialize
    // can bring them all back. The four loaders are then registered again in the order of the
    // list.
    auto& observer = runtime_.Get<EventObserver>();
    Receivers& receivers = runtime_.Get<Receivers>();
    observer.Clear();
    for (Receiver* loader : std::initializer_list<Receiver*>{
             receivers.Find<SkeletonLoader>(), receivers.Find<MeshLoader>(),
             receivers.Find<MaterialManager>(), receivers.Find<BackgroundLoader>()}) {
      // A fatal assertion returns from the function around it, so it needs one that returns void;
      // it could not stand in the constructor itself.
      ASSERT_TRUE(loader);
      loader->Register(observer);
    }
  }
  // The fixture package copied into a folder of the test's own, with one more package file.
  fs::path PackageWith(const std::string& json) {
    // The copy throws if its files already exist, so a test that calls this more than once has to
    // remove the folder in between. The temporary stream closes at the end of its statement, so
    // the JSON is on disk before the path is returned.
    const fs::path folder = dir_.path() / "pkg";
    fs::copy(fs::path(GLIMMORA_TEST_DATA) / "avatar/pkg/top", folder, fs::copy_options::recursive);
    std::ofstream(folder / "case.json") << json;
    return folder / "case.json";
  }

  // Has to stay the first member: members are initialised in the order of declaration, and files_
  // and facade_ are taken from it.
  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  halvine3D& facade_;
  // Owned by Receivers; this is only a view of it.
  TimelineReceiver* timeline_ = nullptr;
  glimmora::testing::TempDir dir_;
};

TEST_F(LoaderEventsTest, AnItemOfTwoMeshesBuildsEachInTurnThenGathersThemUnderItsParent) {
  // The capture has to exist before the load, or the first events would be missing from the
  // timeline.
  corelib::LogCapture log;
  EXPECT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  // The loader registered before this receiver: the item's own event reaches it last, once
  // everything the loader did inside it is done.
  EXPECT_EQ(Timeline(log), (Strings{"EVENT OnResourceVersion",
                                    // Top: mesh 1, then mesh 2 with its blend shapes
                                    kFabricLine, "EVENT OnCreateMaterial mesh 1 not made", "CREATE RESOURCE",
                                    kFabricLine, "EVENT OnCreateMaterial mesh 2 not made", "CREATE RESOURCE",
                                    "EVENT OnCreateBlendshapeNode mesh 2 made blendshape attached beside 2",
                                    "EVENT OnCreateMeshNode Top: mesh 1 mesh 2",
                                    "EVENT OnCreateMeshNodeFinished", "EVENT OnResourceModelItem",
                                    // Hair: one mesh, no blend shapes
                                    kHairLine, "EVENT OnCreateMaterial mesh 3 not made", "CREATE RESOURCE",
                                    "EVENT OnCreateMeshNode Hair: mesh 3", "EVENT OnCreateMeshNodeFinished",
                                    "EVENT OnResourceModelItem"}));
  // One parent for each item, Top and then Hair. The check is fatal because the lines below index
  // into the list.
  ASSERT_EQ(timeline_->parents.size(), 2u);
  const std::shared_ptr<SkinedRenderNode>& top = timeline_->parents[0];
  EXPECT_EQ(top->GetSubNode(1).get(), static_cast<render::RenderNode*>(timeline_->meshes[0].get()));
  EXPECT_EQ(top->GetSubNode(2).get(), static_cast<render::RenderNode*>(timeline_->meshes[1].get()));
  // Sub-nodes count from 1: Top has two meshes, so 1 and 2 are found, while 3 and 0 give null.
  EXPECT_EQ(top->GetSubNode(3), nullptr);
  EXPECT_EQ(top->GetSubNode(0), nullptr);
  EXPECT_EQ(timeline_->materialTypes, (Strings{"Farbric", "Farbric", "Hair"}));
  EXPECT_EQ(timeline_->itemTypes, (Strings{"Top", "Top", "Hair"}));
  // Top comes without an exclusion and Hair with a list whose first entry is "Hat", so both the
  // nil and the table form reach the event.
  EXPECT_TRUE(timeline_->exclusions[0].isNil());
  const value::TablePtr hairExclusion = timeline_->exclusions[1].asTable();
  ASSERT_TRUE(hairExclusion);
  EXPECT_TRUE(hairExclusion->rawget(1).isText("Hat"));

  const std::string folder = std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/";
  for (const MeshNodePtr& mesh : timeline_->meshes) {
    EXPECT_FALSE(mesh->IsRenderProperty(tamrixcore::RP_SHOW)) << "hidden until the node manager shows it";
    EXPECT_TRUE(mesh->render->GetKeepSource()) << "KeepSource false still keeps the source";
    EXPECT_EQ(mesh->render->GetVertexUsage(), tamrixcore::MU_DYNAMIC);
    EXPECT_TRUE(mesh->render->isReady());
  }
  EXPECT_EQ(timeline_->meshes[0]->render->GetMeshPath(), folder + "top.mesh");
  EXPECT_EQ(timeline_->meshes[1]->render->GetMeshPath(), folder + "top_inner.mesh");
  ASSERT_TRUE(timeline_->meshes[1]->blendshape);
  EXPECT_EQ(timeline_->meshes[1]->blendshape->GetTargets(),
            (Strings{folder + "shapes/smile.mesh", folder + "shapes/blink.mesh"}));
  // The numbers follow the order of the targets but start at 1: smile is the first target and gets
  // 1, blink the second and gets 2.
  EXPECT_EQ(timeline_->meshes[1]->blendshapeNames, (std::map<std::string, int>{{"smile", 1}, {"blink", 2}}));
  const tamrixcore::BoundingBox box = timeline_->meshes[0]->GetBindBox();
  EXPECT_FLOAT_EQ(box.min.y, 0.9f);
  EXPECT_FLOAT_EQ(box.max.x, 0.1f);
}

// A mesh with blend shapes and a mesh with a morph are both announced by OnCreateBlendshapeNode;
// only the word after "made" tells them apart. Each is the sole mesh of its item, so both stand
// "beside 1" although the eye is mesh 2 of the load.
TEST_F(LoaderEventsTest, TheHeadsBlendShapesAndTheMorphEyeAreExpressionNodes) {
  corelib::LogCapture log;
  EXPECT_TRUE(facade_.LoadResource("test:pkg/top/head.json"));
  EXPECT_EQ(
      Timeline(log),
      (Strings{"EVENT OnResourceVersion", kSkinLine, "EVENT OnCreateMaterial mesh 1 not made",
               "CREATE RESOURCE", "EVENT OnCreateBlendshapeNode mesh 1 made blendshape attached beside 1",
               "EVENT OnCreateMeshNode Head: mesh 1", "EVENT OnCreateMeshNodeFinished",
               "EVENT OnResourceModelItem", kDollEyeLine, "EVENT OnCreateMaterial mesh 2 not made",
               "CREATE RESOURCE", "EVENT OnCreateBlendshapeNode mesh 2 made morph attached beside 1",
               "EVENT OnCreateMeshNode Eyes: mesh 2", "EVENT OnCreateMeshNodeFinished",
               "EVENT OnResourceModelItem"}));
  ASSERT_EQ(timeline_->meshes.size(), 2u);
  const MeshNodePtr& eye = timeline_->meshes[1];
  ASSERT_TRUE(eye->morph);
  EXPECT_EQ(eye->morph->GetModelPath(), std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/eye.morph");
  // Channels count from 0, unlike blendshapeNames, and the same 0 selects the morph's group in the
  // next check.
  EXPECT_EQ(eye->channelMap, (std::map<std::string, std::int64_t>{{"eyeBlink", 0}}));
  EXPECT_EQ(eye->morph->GetGroupName(0), "eye");
  EXPECT_TRUE(eye->morph->isDeserialized());
}

// Items written for the test: what each load fires (the timeline without the nodes' own lines)
// and what is logged.
TEST_F(LoaderEventsTest, ItemsWithoutMeshesOrWithRefusedPathsBuildOnlyWhatTheyMay) {
  // The fields shared by the meshes below, without the surrounding braces, so that each case can
  // put its own Name and path in front.
  const std::string mesh =
      R"("boundingbox": {"min": [0, 0, 0], "max": [1, 1, 1]}, "Material": {"Type": "Skin"})";
  // A refused mesh is left out before its material is announced, and the item carries on with the
  // next one. In the two cases with a second mesh, hair.mesh is therefore "mesh 1". Where no mesh
  // is left, OnCreateMeshNode does not fire, but OnCreateMeshNodeFinished still does.
  const struct {
    const char* name;
    std::string items;
    Strings events;
    std::string logged;  // an error line holding this, when not empty
  } cases[] = {
      {"no Meshes", R"({"ItemType": "Top"})", {"EVENT OnCreateMeshNodeFinished"}, ""},
      {"empty Meshes", R"({"ItemType": "Top", "Meshes": []})", {"EVENT OnCreateMeshNodeFinished"}, ""},
      {"no boundingbox",
       R"({"ItemType": "Top", "Meshes": [{"Name": "top.mesh", "Material": {"Type": "Skin"}}]})",
       {"EVENT OnCreateMaterial mesh 1 not made", "EVENT OnCreateMeshNode Top: mesh 1",
        "EVENT OnCreateMeshNodeFinished"},
       "Bound box is nil"},
      {"mesh out of the package",
       R"({"ItemType": "Top", "Meshes": [{"Name": "../../../outside.mesh", )" + mesh + R"(},
                                         {"Name": "hair.mesh", )" +
           mesh + "}]}",
       {"EVENT OnCreateMaterial mesh 1 not made", "EVENT OnCreateMeshNode Top: mesh 1",
        "EVENT OnCreateMeshNodeFinished"},
       "the mesh ../../../outside.mesh reads a file outside its package"},
      {"blend-shape folder out of the package",
       R"({"ItemType": "Top", "Meshes": [{"Name": "top.mesh", "blendshape": {"path": "../../", "models": ["a"]}, )" +
           mesh + R"(}, {"Name": "hair.mesh", )" + mesh + "}]}",
       {"EVENT OnCreateMaterial mesh 1 not made", "EVENT OnCreateMeshNode Top: mesh 1",
        "EVENT OnCreateMeshNodeFinished"},
       "the mesh top.mesh reads a file outside its package"},
      {"blend-shape model out of the package",
       R"({"ItemType": "Top", "Meshes": [{"Name": "top.mesh", "blendshape": {"path": "shapes/", "models": ["../../../../x"]}, )" +
           mesh + "}]}",
       {"EVENT OnCreateMeshNodeFinished"},
       "the mesh top.mesh reads a file outside its package"},
      {"morph model out of the package",
       R"({"ItemType": "Eyes", "Meshes": [{"Name": "eye.mesh", "morph": {"morpher": [{"modellist": [{"path": "../../../eye.morph"}]}]}, )" +
           mesh + "}]}",
       {"EVENT OnCreateMeshNodeFinished"},
       "the mesh eye.mesh reads a file outside its package"},
  };
  // Every case gets its own package folder, its own numbering and its own log capture, so that no
  // event or error line of one case can satisfy the next.
  for (const auto& c : cases) {
    const fs::path file = PackageWith(R"({"Halvine3D": {"Version": "1", "Items": [)" + c.items + "]}}");
    // Restarts the labels: without this, the first mesh of a later case would be called "mesh 2"
    // or higher and its expected events would not match.
    timeline_->meshes.clear();
    timeline_->parents.clear();
    corelib::LogCapture log;
    // The load reports success in all the cases: a refused path costs the mesh, not the whole
    // load.
    EXPECT_TRUE(facade_.LoadResource(file.string())) << c.name;
    Strings events;
    // Leaves out the nodes' own lines and the two events that frame the item, so the expected
    // lists hold just what differs between the cases.
    for (const std::string& line : Timeline(log))
      if (line.starts_with("EVENT ") && line != "EVENT OnResourceVersion" &&
          line != "EVENT OnResourceModelItem")
        events.push_back(line);
    EXPECT_EQ(events, c.events) << c.name;
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.name;
    }
    // Missing bounds are logged as an error like a refused path, but here the mesh is still built.
    if (c.logged == "Bound box is nil") {
      ASSERT_EQ(timeline_->meshes.size(), 1u);
      EXPECT_TRUE(timeline_->meshes[0]->render->isReady()) << "built without bounds";
    }
    // PackageWith copies into the same folder again for the next case and would fail on the files
    // left there.
    fs::remove_all(dir_.path() / "pkg");
  }
}

// Folder and model name are joined as plain text: "shapes" + "smile" gives shapessmile.mesh in the
// package folder, not smile.mesh inside shapes.
TEST_F(LoaderEventsTest, ABlendShapePathWithoutItsFinalSlashJoinsTheFolderNameToEachModel) {
  const fs::path file = PackageWith(R"({"Halvine3D": {"Items": [{"ItemType": "Head", "Meshes": [
      {"Name": "head.mesh", "boundingbox": {"min": [0, 0, 0], "max": [1, 1, 1]},
       "blendshape": {"path": "shapes", "models": ["smile"]}}]}]}})");
  corelib::LogCapture log;
  EXPECT_TRUE(facade_.LoadResource(file.string()));
  // A target whose file does not exist refuses neither the mesh nor its blend shape: the node
  // keeps the joined path, and the failure shows only as an error line.
  ASSERT_EQ(timeline_->meshes.size(), 1u);
  ASSERT_TRUE(timeline_->meshes[0]->blendshape);
  EXPECT_EQ(timeline_->meshes[0]->blendshape->GetTargets(),
            Strings{(dir_.path() / "pkg/shapessmile.mesh").string()});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "shapessmile.mesh")) << "no such file";
}

// The blend-shape event fires while the item is still being put together. When mesh 2 is announced
// the parent has 2 children, and mesh 3 appears only in the closing OnCreateMeshNode line.
TEST_F(LoaderEventsTest, OfThreeMeshesOnlyTheSecondWithBlendShapesIsAnnouncedBetweenTheSecondAndThirdAttach) {
  const std::string box = R"("boundingbox": {"min": [0, 0, 0], "max": [1, 1, 1]})";
  const fs::path file = PackageWith(R"({"Halvine3D": {"Items": [{"ItemType": "Top", "Meshes": [
      {"Name": "top.mesh", )" + box +
                                    R"(},
      {"Name": "top_inner.mesh", "blendshape": {"path": "shapes/", "models": ["smile"]}, )" +
                                    box + R"(},
      {"Name": "hair.mesh", )" + box +
                                    "}]}]}}");
  corelib::LogCapture log;
  EXPECT_TRUE(facade_.LoadResource(file.string()));
  Strings announced;
  // The space after OnCreateMeshNode matters: without it the prefix would also match
  // OnCreateMeshNodeFinished.
  for (const std::string& line : Timeline(log))
    if (line.starts_with("EVENT OnCreateBlendshapeNode") || line.starts_with("EVENT OnCreateMeshNode "))
      announced.push_back(line);
  EXPECT_EQ(announced, (Strings{"EVENT OnCreateBlendshapeNode mesh 2 made blendshape attached beside 2",
                                "EVENT OnCreateMeshNode Top: mesh 1 mesh 2 mesh 3"}));
}

TEST_F(LoaderEventsTest, StoredPathsChangeNothingVisibleAndRootPathsAgreeWhateverTheOrder) {
  auto& observer = runtime_.Get<EventObserver>();
  EXPECT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  // The count after a complete load, against which the two bare events below are measured.
  const std::size_t parents = timeline_->parents.size();
  // Started after the load, so the timeline holds only what the two events cause.
  corelib::LogCapture log;
  // Fired straight at the observer, without a load around it. The loader stores the value, which
  // is read back through ModelList further down.
  observer.Fire("OnResourceModelList", {value::Value("a/b.json")});
  observer.Fire("OnResourceModelItemPath");
  EXPECT_EQ(timeline_->parents.size(), parents);
  EXPECT_EQ(Timeline(log), (Strings{"EVENT OnResourceModelList", "EVENT OnResourceModelItemPath"}));
  // The meshes of the first load are still hidden, so neither event has shown them.
  for (const MeshNodePtr& mesh : timeline_->meshes) EXPECT_FALSE(mesh->IsRenderProperty(tamrixcore::RP_SHOW));

  // Two mesh loaders registered in either order hear the same root path: the library's (before
  // this test's receivers) and one registered after them.
  MeshLoader* library = runtime_.Get<Receivers>().Find<MeshLoader>();
  ASSERT_TRUE(library);
  // A local object that the observer now calls into, so it has to outlive every event fired in
  // this test.
  MeshLoader later(files_, observer);
  later.Register(observer);
  // Both loaders are expected to hold the path exactly as it is given here, with its "test:"
  // prefix still in place.
  facade_.LoadSkeleton(false, "test:pkg/top/skeleton");
  EXPECT_EQ(library->RootPath(), "test:pkg/top/skeleton");
  EXPECT_EQ(later.RootPath(), library->RootPath());
  // The list stored by the earlier event is still there after the skeleton load set the root path;
  // only the release below clears both.
  EXPECT_TRUE(library->ModelList().isText("a/b.json"));
  facade_.ReleaseResource();
  EXPECT_EQ(library->RootPath(), "") << "the release forgets it";
  EXPECT_TRUE(library->ModelList().isNil());
}

// The parents list only ever grows here, so its size tells whether a load has built items: 2 after
// the first load, still 2 after the load that follows the release, and 4 once Initialize has run
// and head.json has added Head and Eyes.
TEST_F(LoaderEventsTest, AfterAReleaseNothingIsBuiltUntilTheNextInitializeAssemblesASecondAvatar) {
  EXPECT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  ASSERT_EQ(timeline_->parents.size(), 2u);
  facade_.ReleaseResource();
  // The load itself still succeeds after the release; only the building of nodes is gone, hence
  // the separate check of the count.
  EXPECT_TRUE(facade_.LoadResource("test:pkg/top/Halvine3D1.json"));
  EXPECT_EQ(timeline_->parents.size(), 2u) << "no loader hears the items";
  // Registers every receiver again, this timeline included, which is why the list can grow once
  // more. From here on the node manager takes part too, unlike in the other tests.
  facade_.Initialize({});
  EXPECT_TRUE(facade_.LoadResource("test:pkg/top/head.json"));
  ASSERT_EQ(timeline_->parents.size(), 4u);
  // Indexes 2 and 3 are the second avatar's Head and Eyes, as 0 and 1 still hold the first
  // avatar's items.
  EXPECT_EQ(timeline_->parents[2]->subNodes.size(), 1u);
  ASSERT_EQ(timeline_->parents[3]->subNodes.size(), 1u);
  // Sub-nodes are held as RenderNode, so reaching the morph takes a cast back to MeshNode.
  EXPECT_TRUE(std::dynamic_pointer_cast<MeshNode>(timeline_->parents[3]->subNodes[0])->morph);
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
