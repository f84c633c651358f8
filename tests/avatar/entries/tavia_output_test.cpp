// The soft-body bind baker over a copy of the example model (examples/avatar/test/physicsdoc,
// tools/authoring/physicsdoc_model.py) laid under test:, its two files written into the copy, on a
// core timer driven by hand: the files and the log of the bake, the proxies and the bound joints, the
// swing and its touch toggle, a baked file loaded back through the avatar's soft-body loader, and
// models that lack a proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "avatar/entries/tavia_output.h"
#include "avatar/halvine3d/bullet_loader.h"
#include "avatar/halvine3d/bullet_node.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "core/json/orvel_json.h"
#include "entry_pixels.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/touch_info.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "render/model/model_node.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

namespace fs = std::filesystem;
using Kind = tamrixcore::Framework::CallbackKind;

const fs::path kData = fs::path(GLIMMORA_EXAMPLES_DIR) / "avatar/test/physicsdoc";
// Relative to the temporary root, so the same text serves for paths on disk and, after the test:
// prefix, for resource paths.
constexpr const char* kModelFolder = "physicsdoc/girl-1126";

// Unlike a fixture that makes its entry in SetUp, this one leaves `entry` null until Initialize or
// the test itself fills it, so a test can choose its own output files first.
class TaviaOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    // The tests write, rename and delete model files, so they work on a copy and the example stays
    // as it is.
    fs::copy(kData, fs::path(root / "physicsdoc"), fs::copy_options::recursive);
    runtime.Get<corelib::IFileSystem>().SetRoot("test:", root / "");
  }
  void Make() {
    // Constructed directly with its settings, so the bake writes below the temporary root.
    // ReadSettings takes no part here and has a test of its own.
    entry = std::make_unique<tavia_output>(runtime, TaviaOutputSettings{HairFile(), SkirtFile()});
    entry->SetAgent(value::Value(entry->Object()));
  }
  std::string HairFile() const { return root / "out/hair.json"; }
  std::string SkirtFile() const { return root / "out/skirt.json"; }
  // Gives a path on disk, for the file operations of the tests. Resource paths for the engine are
  // built separately with the test: prefix.
  std::string ModelFile(const std::string& name) const {
    return root / (std::string(kModelFolder) + "/" + name);
  }
  bool Initialize() {
    // An entry that already exists is kept. That lets a test install one with other settings, and
    // makes a second call start the same entry up again.
    if (!entry) Make();
    // Done on each call because a test may have removed the folder; an existing one is left as it
    // is.
    fs::create_directories(root / "out");
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    // Asks for the boolean true itself; another value that merely counts as true fails.
    return answer && answer->size() == 1 && answer->front().asBoolean() == std::optional<bool>(true);
  }
  // Reads the file back through the runtime's JSON loader instead of comparing text, so layout and
  // member order don't matter. Callers assert the table before they use it.
  value::TablePtr Baked(const std::string& file) {
    return runtime.Get<core::OrvelJson>().LoadJsonFile(file).asTable();
  }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  void Frame(double seconds) {
    now += seconds;
    Framework().Frame(0);
  }
  // Calls OnTouch directly, so no frame and no time passes between a press and the checks after
  // it.
  void Press() {
    auto touch = std::make_shared<tamrixcore::TouchInfo>();
    touch->AddPoint(tamrixcore::TouchInfo::TT_PRESS, 1, {0.0f, 0.0f});
    entry->CallEntry("OnTouch", {value::Value(touch)});
  }
  // The ids of the skeleton's joints whose names begin with the prefix.
  std::set<std::string> IdsWithPrefix(const std::string& prefix) const {
    // Ids are kept as decimal text because they are compared with the keys of the baked `bind`
    // table, which are strings. Names and ids are read by the same joint index; rfind with
    // position 0 matches at the start of the name and nowhere else.
    std::set<std::string> ids;
    const std::vector<std::string> names = entry->skeleton->GetJointNames();
    for (int i = 0; i < entry->skeleton->GetJointCount(); ++i)
      if (names[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0)
        ids.insert(std::to_string(*entry->skeleton->GetJointIDByIndex(i)));
    return ids;
  }
  // (vertex, joint name) of an inverse skinning's pairs.
  static std::vector<std::pair<int, std::string>> Pairs(const tamrixcore::InverseSkinComponent& skin) {
    // Uses joint names instead of pointers, so the pairs of two separately loaded skeletons can be
    // compared.
    std::vector<std::pair<int, std::string>> out;
    for (const auto& [vertex, joint] : skin.GetPairs())
      out.emplace_back(vertex, joint ? joint->GetName() : "");
    return out;
  }
  // Ordering by vertex makes two bodies compare equal whatever order their anchors were added in.
  // If a vertex had several anchors, the last strength would stay.
  static std::map<int, double> Anchors(const tamrixcore::SoftBodyComponent& body) {
    std::map<int, double> out;
    for (const auto& anchor : body.Anchors()) out[anchor.vertex] = anchor.strength;
    return out;
  }

  // Every bound joint's debug cube is whole and draws the same mesh and material.
  void ExpectOneCubeMeshAndMaterial();

  runtime::Runtime& runtime = runtime::Current();
  glimmora::testing::TempDir root;
  double now = 100;
  // Declared last, so the entry is destroyed before the temporary folder is removed and before
  // `now`, which the clock reads.
  std::unique_ptr<tavia_output> entry;
};

TEST_F(TaviaOutputTest, TheBakeWritesEachProxysValuesBindingsAndAnchors) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains("initialize done"));
  EXPECT_EQ(log.Count("initialize done"), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);

  const value::TablePtr hair = Baked(HairFile()), skirt = Baked(SkirtFile());
  ASSERT_TRUE(hair && skirt);
  for (const auto& [file, name] : {std::pair{hair, "hair"}, {skirt, "skirt"}}) {
    std::set<std::string> members;
    for (const auto& [key, v] : *file) members.insert(*key.asString());
    // Compares the whole set of members, so an additional one fails just as a missing one does.
    EXPECT_EQ(members, (std::set<std::string>{"param", "inverse", "anchor"})) << name << ": no collision";
  }
  // The hair has six parameters and the skirt seven: KCH is written for the skirt alone, and the
  // map comparison below would also catch it in the hair's file.
  const std::map<std::string, double> hairParam{{"mass", 5.0},         {"Stiffness", 1.0}, {"PoseMatch", 0.1},
                                                {"Piterations", 10.0}, {"kDF", 1.0},       {"Magin", 0.01}};
  std::map<std::string, double> skirtParam{{"mass", 50.0}, {"Stiffness", 0.15}, {"PoseMatch", 0.1},
                                           {"KCH", 0.8},   {"Piterations", 10}, {"kDF", 1.0},
                                           {"Magin", 0.01}};
  for (const auto& [file, expected] : {std::pair{hair, hairParam}, {skirt, skirtParam}}) {
    std::map<std::string, double> written;
    for (const auto& [key, v] : *file->rawget("param").asTable()) written[*key.asString()] = *v.asNumber();
    // An exact comparison of doubles: 0.15 has to come back as the same number. Written as a
    // widened float it would read 0.15000000596 and fail.
    EXPECT_EQ(written, expected);
  }

  // One tangent and one neighbour per proxy vertex; the joints of the proxy's prefix bound, and no
  // other (m_avg_Hairband lies 5 mm from a hair vertex).
  for (const auto& [file, count, prefix] : {std::tuple{hair, 12, "past"}, {skirt, 24, "join"}}) {
    const value::TablePtr inverse = file->rawget("inverse").asTable();
    EXPECT_EQ(inverse->rawget("znormal").asTable()->length(), count);
    EXPECT_EQ(inverse->rawget("adjinfo").asTable()->length(), count);
    // The keys of `bind` are joint ids, so they can be set against the ids gathered from the
    // skeleton by name.
    std::set<std::string> bound;
    for (const auto& [key, v] : *inverse->rawget("bind").asTable()) bound.insert(*key.asString());
    EXPECT_EQ(bound, IdsWithPrefix(prefix)) << prefix;
    EXPECT_EQ(log.Count("VTX COUNT IS " + std::to_string(count)), 1u);
  }
  // These counts keep the comparison above from passing on two empty sets. Together they make the
  // 14 bind lines expected below, one for each bound joint.
  EXPECT_EQ(IdsWithPrefix("past").size(), 6u);
  EXPECT_EQ(IdsWithPrefix("join").size(), 8u);
  EXPECT_EQ(log.Count("BIND A VERTEX "), 14u);

  // The hair's top row (green 115) on the head, the skirt's top ring (green 128) on the pelvis.
  const value::TablePtr hairAnchors = hair->rawget("anchor").asTable()->rawget("m_avg_Head").asTable();
  const value::TablePtr skirtAnchors = skirt->rawget("anchor").asTable()->rawget("m_avg_Pelvis").asTable();
  ASSERT_TRUE(hairAnchors && skirtAnchors);
  // The strength is the vertex's green value over 128: 115 / 128 = 0.8984375, which a double holds
  // exactly. For the skirt, 128 / 128 gives 1.
  for (const char* vertex : {"0", "1", "2"})
    EXPECT_EQ(hairAnchors->rawget(vertex).asNumber(), std::optional<double>(0.8984375)) << vertex;
  // Counted by walking the table, since its keys are vertex numbers written as strings and not a
  // sequence.
  std::int64_t hairCount = 0;
  for ([[maybe_unused]] const auto& entry : *hairAnchors) ++hairCount;
  EXPECT_EQ(hairCount, 3);
  std::int64_t skirtCount = 0;
  for (const auto& [key, strength] : *skirtAnchors) {
    // The skirt has 24 proxy vertices and the top ring is the first 8, so an anchor at 8 or above
    // would pin cloth that has to hang freely.
    EXPECT_LT(std::stoi(*key.asString()), 8) << "the top ring only";
    EXPECT_EQ(strength.asNumber(), std::optional<double>(1.0));
    ++skirtCount;
  }
  EXPECT_EQ(skirtCount, 8);
  EXPECT_EQ(log.Count("APPEND ANCHOR 0.8984375"), 3u);
  EXPECT_EQ(log.Count("APPEND ANCHOR 1"), 8u);
  EXPECT_TRUE(log.Contains("total fixed count is 3"));
  EXPECT_TRUE(log.Contains("total fixed count is 8"));
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "tavia_output"));
}

TEST_F(TaviaOutputTest, ProxiesLeaveTheModelHiddenAndDriveTheirJoints) {
  ASSERT_TRUE(Initialize());
  const render::ModelNode& model = *entry->model;
  // Index 0 is the hair and index 1 the skirt; the debug checks after the loop rely on that order.
  for (const BakedProxy& baked : entry->proxies) {
    ASSERT_TRUE(baked.baked());
    EXPECT_NE(baked.proxy->node->GetParent(), model.node) << "detached from the model";
    EXPECT_FALSE(baked.proxy->IsRenderProperty(tamrixcore::RP_SHOW));
    EXPECT_TRUE(baked.softBody->IsReady());
    EXPECT_TRUE(baked.anchorBody->IsKinematic);
    EXPECT_FALSE(baked.anchorBody->IsCollisionEnabled());
  }
  EXPECT_TRUE(entry->proxies[1].softBody->IsDebugEnabled()) << "the cloth draws its links";
  EXPECT_FALSE(entry->proxies[0].softBody->IsDebugEnabled());
  // This mesh is treated differently from the proxies: it is hidden too, but remains a child of
  // the model, where the proxies are detached.
  const auto hidden = model.GetMeshNode(kHiddenMesh);
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(hidden->node->GetParent(), model.node) << "it stays attached";

  // Each bound joint carries its debug cube, 5 times its own scale.
  for (const auto& [vertex, joint] : entry->proxies[0].inverseSkin->GetPairs()) {
    // The cube is the last child added to the joint, so back() finds it even where the joint has
    // child joints. The list has to be non-empty for that.
    ASSERT_FALSE(joint->GetChildrens().empty()) << joint->GetName();
    EXPECT_EQ(joint->GetChildrens().back()->GetTransform()->GetLocalScale(), maths::vector3(5.0f));
  }

  // The preview: once the model swings its head turns the hair's anchors and the hair follows; the
  // bound joints follow the vertices they are bound to.
  const tamrixcore::NodePtr tip = entry->skeleton->GetJoint("past_L3");
  ASSERT_TRUE(tip);
  const maths::vector3 before = tip->GetTransform()->GetWorldPosition();
  // 165 frames of 1/30 second make 5.5 seconds, enough to get past the first 4 seconds, in which
  // the model stands still.
  for (int i = 0; i < 165; ++i) Frame(1.0 / 30.0);
  // Copied after the last frame, so the vertices and the joint positions below belong to the same
  // moment.
  const std::vector<maths::vector3> vertices = *entry->proxies[0].stream->GetVertexData();
  for (const auto& [vertex, joint] : entry->proxies[0].inverseSkin->GetPairs())
    EXPECT_LT(
        glm::distance(joint->GetTransform()->GetWorldPosition(), vertices[static_cast<std::size_t>(vertex)]),
        1e-3f)
        << joint->GetName();
  // Without this check the joints could match their vertices simply because nothing had moved at
  // all.
  EXPECT_GT(glm::distance(tip->GetTransform()->GetWorldPosition(), before), 0.01f) << "the hair swings";
  // Vertex 0 is one of the three anchored to the head. Had its anchor not held, it would have
  // dropped below this height.
  EXPECT_GT(vertices[0].y, 1.55f) << "the anchored row holds";
}

// Also after a second start-up, which makes the model, its joints and their cubes anew.
TEST_F(TaviaOutputTest, EveryDebugCubeDrawsTheOneCubeMeshAndMaterial) {
  for (int startUps = 1; startUps <= 2; ++startUps) {
    SCOPED_TRACE(startUps);
    // The second round calls Initialize on the same entry, as the helper makes a new one only when
    // there is none.
    ASSERT_TRUE(Initialize());
    ExpectOneCubeMeshAndMaterial();
  }
}

// First gathers the cubes of both proxies, then compares each with the first. It returns void
// because the ASSERT macros leave by a plain return; a failure in here ends this helper but not
// the test that called it.
void TaviaOutputTest::ExpectOneCubeMeshAndMaterial() {
  std::vector<std::shared_ptr<tamrixcore::RenderComponent>> cubes;
  for (const BakedProxy& baked : entry->proxies) {
    ASSERT_TRUE(baked.baked());
    for (const auto& [vertex, joint] : baked.inverseSkin->GetPairs()) {
      ASSERT_FALSE(joint->GetChildrens().empty()) << joint->GetName();
      // The cube is the joint's newest child; the name check confirms that it is the cube and not
      // a child joint.
      const tamrixcore::NodePtr cube = joint->GetChildrens().back();
      EXPECT_EQ(cube->GetName(), "comm:documents/model/cube.mesh");
      cubes.push_back(cube->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER));
      ASSERT_TRUE(cubes.back()) << joint->GetName();
    }
  }
  // Also guards front() below, which needs at least one element.
  ASSERT_GE(cubes.size(), 3u) << "hair and skirt joints are bound";
  const tamrixcore::RenderComponent& first = *cubes.front();
  ASSERT_TRUE(first.isReady());
  ASSERT_TRUE(first.GetVertexStream() && first.GetVertexStream()->GetVertexCount() > 0);
  // Materials are asked for by slot. Slot 1 has to be filled, and slot 2 is checked to be empty
  // further down, so a cube carries a single material.
  ASSERT_TRUE(first.GetMaterial(1));
  const tamrixcore::BoundingBox box = first.GetOriginalBindBox();
  for (const auto& cube : cubes) {
    EXPECT_TRUE(cube->isReady());
    // Pointer comparisons: the cubes have to share the same streams and material, and an equal
    // copy for each joint would fail.
    EXPECT_EQ(cube->GetVertexStream(), first.GetVertexStream());
    EXPECT_EQ(cube->GetIndexStream(), first.GetIndexStream());
    EXPECT_EQ(cube->GetMaterial(1), first.GetMaterial(1));
    EXPECT_TRUE(cube->GetMaterial(1)->isReady());
    EXPECT_EQ(cube->GetMaterial(2), nullptr);
    EXPECT_EQ(cube->GetRenderMode(), first.GetRenderMode());
    EXPECT_EQ(cube->GetOriginalBindBox().min, box.min);
    EXPECT_EQ(cube->GetOriginalBindBox().max, box.max);
  }
}

TEST_F(TaviaOutputTest, APressStopsTheSwingASecondWithinHalfASecondResumesIt) {
  ASSERT_TRUE(Initialize());
  const auto turn = [&] { return entry->model->GetLocalRotation(); };
  // Three frames of a second bring the preview to 3 seconds, still inside the 4 seconds of rest,
  // so the rotation is exactly the identity.
  for (int i = 0; i < 3; ++i) Frame(1.0);
  EXPECT_EQ(turn(), maths::Quaternion(1, 0, 0, 0)) << "no swing in the first 4 seconds";
  // Goes to 4.2 seconds and then 4.3, so the swing has both begun and advanced by a frame when it
  // is checked.
  Frame(1.2);
  Frame(0.1);
  EXPECT_NE(turn(), maths::Quaternion(1, 0, 0, 0)) << "it swings after 4 s";

  Press();
  // The timer doubles as the state of the toggle: it holds a value while the swing is stopped and
  // is empty while it runs.
  ASSERT_EQ(entry->stopTimer, std::optional<double>(0.0));
  maths::Quaternion held = turn();
  // The stopped time grows with the frames although the model holds still: 0.2 seconds now, which
  // is under the limit of 0.5 for the next press.
  Frame(0.2);
  EXPECT_EQ(turn(), held) << "stopped";
  EXPECT_NEAR(*entry->stopTimer, 0.2, 1e-9);
  Press();
  EXPECT_FALSE(entry->stopTimer) << "a second press within 0.5 s resumes";
  Frame(0.1);
  EXPECT_NE(turn(), held);

  Press();
  held = turn();
  // Three frames of 0.2 make 0.6 seconds, beyond the limit. The next press therefore does not
  // resume the swing but starts the timer again from 0.
  for (int i = 0; i < 3; ++i) Frame(0.2);
  Press();
  EXPECT_EQ(entry->stopTimer, std::optional<double>(0.0)) << "after 0.5 s or more: stopped, timer restarted";
  Frame(0.1);
  EXPECT_EQ(turn(), held);

  // A move before any press is ignored; the touch record's later points are not read.
  auto move = std::make_shared<tamrixcore::TouchInfo>();
  // The move comes first and the press second. Were the second point read, a press at 0.1 seconds
  // would resume the swing and empty the timer.
  move->AddPoint(tamrixcore::TouchInfo::TT_MOVE, 1, {0.5f, 0.0f});
  move->AddPoint(tamrixcore::TouchInfo::TT_PRESS, 2, {0.0f, 0.0f});
  const maths::vector3 eye = entry->maincamera->GetPosition();
  // Puts the entry back in the state before any press, since the earlier presses may have left a
  // point to move from.
  entry->touchPoint.reset();
  entry->CallEntry("OnTouch", {value::Value(move)});
  EXPECT_EQ(entry->maincamera->GetPosition(), eye);
  // 0.1 is the one frame since the last press, so the timer was neither cleared nor restarted by
  // this touch.
  EXPECT_NEAR(*entry->stopTimer, 0.1, 1e-9) << "untouched";
}

// The skirt file through the avatar's soft-body loader, on a proxy made from the same mesh file and a
// skeleton node from the same skeleton: the same anchors and the same bound joints.
TEST_F(TaviaOutputTest, ABakedSkirtLoadsBackWithTheSameAnchorsAndBoundJoints) {
  // The bake writes into the model folder itself, where the loader can reach the skirt file by its
  // test: path.
  TaviaOutputSettings inModel{ModelFile("hair.json"), ModelFile("skirt.json")};
  // Set before Initialize, which then keeps this entry instead of making one with the default test
  // outputs.
  entry = std::make_unique<tavia_output>(runtime, inModel);
  entry->SetAgent(value::Value(entry->Object()));
  ASSERT_TRUE(Initialize());
  const BakedProxy& baked = entry->proxies[1];
  ASSERT_TRUE(baked.baked());

  auto proxy = std::make_shared<halvine3d::MeshNode>();
  proxy->SetMaterialPath("comm:documents/material/lightingonly.material");
  proxy->SetMeshPath(std::string("test:") + kModelFolder + "/data/lowpoly_tie_001.mesh",
                     tamrixcore::MU_DYNAMIC);
  ASSERT_TRUE(proxy->CreateResource());
  auto skeleton = std::make_shared<halvine3d::SkeletonNode>();
  skeleton->CreateResource(std::string("test:") + kModelFolder + "/data/girl.skeleton", 0, "", {});
  // The loader gets a table with just the two members used here: the skeleton node and a
  // GetMeshNode that returns the proxy whatever it is asked for. The function captures `proxy` by
  // reference, so the local has to outlive the load.
  value::TablePtr manager = value::Table::Make();
  manager->rawset("skeletonNode", value::Value(std::make_shared<halvine3d::SkeletonNodeValue>(skeleton)));
  manager->rawset("GetMeshNode", value::Value(value::MakeFunction("GetMeshNode", [&](const value::Values&) {
                    return value::Values{value::Value(proxy)};
                  })));

  // An observer of the test's own, separate from the runtime's, so the event fired below reaches
  // the loader registered here and not listeners elsewhere.
  halvine3d::EventObserver observer;
  halvine3d::Bulletloader loader(runtime.Get<corelib::IFileSystem>(), runtime.Get<core::OrvelJson>(),
                                 observer);
  // Registration has to come before the event, or the loader would not hear the resource root
  // path.
  loader.Register(observer);
  observer.Fire("OnResourceRootPath", {value::Value(std::string("test:") + kModelFolder)});
  value::TablePtr record = value::Table::Make();
  record->rawset("physics", value::Value(std::string("test:") + kModelFolder + "/skirt.json"));
  record->rawset("mesh", value::Value("skirt"));
  record->rawset("meshidx", value::Value::integer(1));
  const std::shared_ptr<halvine3d::Bulletnode> loaded =
      loader.LoadPhysics(value::Value(record), value::Value(manager));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Anchors(*loaded->GetSoftBody()), Anchors(*baked.softBody));
  // Rules out that the two anchor maps are equal because both are empty; the pair count below does
  // the same for the joints.
  EXPECT_EQ(Anchors(*loaded->GetSoftBody()).size(), 8u);
  EXPECT_EQ(Pairs(*loaded->InverseSkin()), Pairs(*baked.inverseSkin));
  EXPECT_EQ(loaded->InverseSkin()->PairCount(), 8u);
  // The baked file has no collision member, so the loaded body has to end up with the default
  // group and mask.
  EXPECT_EQ(loaded->GetSoftBody()->GetCollisionGroup(), tamrixcore::SoftBodyComponent::kDefaultGroup);
  EXPECT_EQ(loaded->GetSoftBody()->GetCollisionMask(), tamrixcore::SoftBodyComponent::kDefaultMask);
  proxy->Destroy();
  skeleton->Destroy();
}

// A model that lacks a proxy: the error names it, its file is not written, the other proxy is baked
// and the preview runs on.
TEST_F(TaviaOutputTest, AProxyTheModelLacksIsNamedAndOnlyTheOtherIsWritten) {
  const std::string config = ModelFile("config.json");
  std::string text;
  {
    // Read once before the loop, because each case deletes the model folder and copies it anew.
    std::ifstream in(config);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Each case gives the config text to write, the file changes to make, the error text to expect
  // and which of the two outputs should exist. An empty config means that the whole model folder
  // is removed.
  const struct {
    const char* what;
    std::string config;
    bool renameHair, deleteSkirtMesh;
    const char* error;
    bool hair, skirt;
  } cases[] = {
      {"the hair proxy not in the config",
       [&] {
         std::string t = text;
         const auto at = t.find("\"./data/form5.mesh\"");
         // 19 is the length of the quoted path, 17 characters and its two quotes. If the path were
         // not found, replace would throw out_of_range at npos, so a changed example config cannot
         // slip through unnoticed.
         return t.replace(at, 19, "\"./data/form6.mesh\"");
       }(),
       true, false, "./data/form5.mesh", false, true},
      {"the skirt proxy's mesh file missing", text, false, true, "./data/lowpoly_tie_001.mesh", true, false},
      {"no model folder", "", false, false, kBakeModel, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the outputs of the previous case; a file left over would satisfy the exists checks
    // below.
    fs::remove_all(root / "out");
    fs::remove_all(root / kModelFolder);
    fs::copy(kData / "girl-1126", fs::path(root / kModelFolder), fs::copy_options::recursive);
    if (c.config.empty())
      fs::remove_all(root / kModelFolder);
    else
      root.Write(std::string(kModelFolder) + "/config.json", c.config);
    // The file is renamed along with its config entry, so the mesh itself still loads and what is
    // lacking is a mesh under the expected path. The next line makes the opposite case: the config
    // still names a file that is gone.
    if (c.renameHair) fs::rename(ModelFile("data/form5.mesh"), ModelFile("data/form6.mesh"));
    if (c.deleteSkirtMesh) fs::remove(ModelFile("data/lowpoly_tie_001.mesh"));
    corelib::LogCapture log;
    // Forces Initialize to make a new entry, so no proxies remain from the case before.
    entry.reset();
    // A failed bake is not a failed start-up: the entry still answers true, and the error is found
    // in the log.
    ASSERT_TRUE(Initialize());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.error));
    EXPECT_EQ(fs::exists(HairFile()), c.hair);
    EXPECT_EQ(fs::exists(SkirtFile()), c.skirt);
    EXPECT_EQ(entry->proxies[0].baked(), c.hair);
    EXPECT_EQ(entry->proxies[1].baked(), c.skirt);
    EXPECT_TRUE(log.Contains("initialize done"));
    // One frame with one or both proxies absent shows that the update copes with unbaked entries.
    Frame(1.0 / 30.0);
  }
}

TEST_F(TaviaOutputTest, OutputsAreToolSettingsWithTheShippedDefaults) {
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  core::OrvelJson& json = runtime.Get<core::OrvelJson>();
  // The copied example brings its own settings file, so these values come from there; removing it
  // below brings out the built-in defaults.
  const TaviaOutputSettings fromFile = tavia_output::ReadSettings(files, json);
  EXPECT_EQ(fromFile.hairOutput, "test:physicsdoc/girl-1126/jsonsource.json");
  EXPECT_EQ(fromFile.skirtOutput, "test:physicsdoc/girl-1126/jsonsourceskirt.json");
  fs::remove(root / "physicsdoc/tavia_output.json");
  const TaviaOutputSettings defaults = tavia_output::ReadSettings(files, json);
  EXPECT_EQ(defaults.hairOutput, "E:\\jsonsource.json");
  EXPECT_EQ(defaults.skirtOutput, "E:\\jsonsourceskirt.json");
  // The doubled backslash in the source is one character, so it sits at index 2, right after the
  // drive letter and colon.
  EXPECT_EQ(std::string(defaults.hairOutput).find('\\'), 2u);
  corelib::LogCapture log;
  // Two kinds of refusal at once: a string the file service does not resolve, and a value that is
  // no string. Each falls back to its default and logs a line, hence the count of 2.
  root.Write("physicsdoc/tavia_output.json", R"({"hair": "/etc/hair.json", "skirt": 3})");
  const TaviaOutputSettings refused = tavia_output::ReadSettings(files, json);
  EXPECT_EQ(refused.hairOutput, defaults.hairOutput);
  EXPECT_EQ(refused.skirtOutput, defaults.skirtOutput);
  EXPECT_EQ(log.Count("is not a path the file service resolves"), 2u);
}

// The preview drawn on the headless device: the skirt (the only blue) spans the rows and columns where
// the proxy's rings (top y 0.98, radius 0.15; bottom y 0.62, radius 0.27) project through the main
// camera, from (0, 1, 3) down -z with a vertical field of 60 degrees.
class TaviaOutputPixels : public OnTheDevice<TaviaOutputTest> {
 protected:
  // 3 is the camera's distance along z from the origin.
  static maths::vector2 Pixel(const maths::vector3& p) { return MainCameraPixel(p, 3.0f); }
};

TEST_F(TaviaOutputPixels, TheSkirtIsDrawnWhereItsRingsProject) {
  ASSERT_TRUE(Initialize());
  const auto target = MainCameraTarget();
  ASSERT_TRUE(target);
  // A single frame leaves the preview far from the 4 seconds after which it swings, so the rings
  // are still where the model puts them.
  Frame(1.0 / 30);
  Framework().Draw();
  const gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  ASSERT_EQ(image.width, kWidth);
  // The box starts inside out, so the first blue pixel found sets all four sides.
  int top = kHeight, bottom = -1, left = kWidth, right = -1, blue = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (const std::uint8_t* p = image.at(x, y); p[2] > 2 * p[0] + 20 && p[2] > 2 * p[1] + 20) {
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
        right = std::max(right, x);
        // A pixel counts when blue exceeds twice the red and twice the green by more than 20.
        // White at (200, 200, 200) fails since 200 is not above 420, and a nearly black (0, 0, 15)
        // fails on the 20.
        ++blue;
      }
  // Checked before the box is used, which means nothing until pixels have been found.
  ASSERT_GT(blue, 50) << "the skirt is drawn";
  EXPECT_NEAR(top, Pixel({0.0f, 0.98f, 0.15f}).y, 4.0f);
  // The ring's front, at z = 0.27, is nearest to the camera. The ring lies below the eye, so its
  // nearest point projects lowest in the image.
  EXPECT_NEAR(bottom, Pixel({0.0f, 0.62f, 0.27f}).y, 4.0f);
  // The widest row's ends carry the skirt joints' debug cubes (5 cm, white) and the cloth's links.
  const float width = Pixel({0.27f, 0.62f, 0.0f}).x - Pixel({-0.27f, 0.62f, 0.0f}).x;
  const float cube = Pixel({0.025f, 0.62f, 0.0f}).x - Pixel({0.0f, 0.62f, 0.0f}).x;
  // The rings are centred on x = 0, so the blue columns have to be centred in the image.
  EXPECT_NEAR((left + right) / 2.0f, kWidth / 2.0f, 2.0f);
  EXPECT_LE(right - left, width + 4.0f);
  // Half a cube, 0.025, may cover the cloth at either end. The lower bound therefore gives up that
  // width plus 2 pixels on each side, while the upper bound allows 4 pixels in all.
  EXPECT_GE(right - left, width - 2.0f * (cube + 2.0f));
}

}  // namespace
}  // namespace glimmora::avatar::entries
