/*
 * Checks the scene manager extension on top of the engine's own scene manager: which scene a type
 * name leads to, when load records are kept or dropped, and what editor mode adds. The fixture
 * installs the engine layer and resets the extension, so a test has to call Install with its mode
 * before using it. Scenes are reached by two paths, through the extension and directly through the
 * engine, and several tests act on one and look at the other. The load tests write a real bundle
 * to a temporary directory and read it back. The last two tests drive the editor's CreateGrid
 * operation and inspect the colour and geometry it builds.
 */
#include <gtest/gtest.h>

#include <set>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::engine {
namespace {

using value::Value;
using value::Values;

class SceneManagerLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixengine(runtime::Current());
    manager().Reset();  // each test installs the manager in the mode it checks
  }
  // The extension keeps the type registry and the load records, while engine() below is the
  // manager that owns the scenes by id. A scene made or deleted through engine() bypasses the
  // extension's bookkeeping, which some tests rely on.
  static SceneManagerExtension& manager() { return runtime::Current().Get<SceneManagerExtension>(); }
  static SceneManager& engine() { return runtime::Current().Get<Engine>().GetSceneManager(); }
};

TEST_F(SceneManagerLayer, ScenesAreSharedByTypeAndNamedAfterIt) {
  manager().Install(false);
  ScenePtr a = manager().GetOrCreateScene("glimmoraScene");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetName(), "glimmoraScene");
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), a);
  EXPECT_EQ(manager().GetSceneByType("glimmoraScene"), a);
  // Looking a type up does not create its scene: nobody has asked for this one yet, so the answer
  // is null.
  EXPECT_EQ(manager().GetSceneByType("CameraSystem"), nullptr);

  // Unlike GetOrCreateScene, this makes a new scene even though the type already has one, and
  // repoints the type to it.
  ScenePtr b = manager().CreateSceneByType("glimmoraScene");
  EXPECT_NE(a, b);
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), b) << "the type points to the new scene";
  EXPECT_TRUE(engine().GetSceneById(a->GetStaticID())) << "the first scene goes on existing";
}

TEST_F(SceneManagerLayer, DeletingDropsTheLoadRecordAndTheTypeGetsAFreshScene) {
  manager().Install(false);
  ScenePtr a = manager().GetOrCreateScene("defaultScene");
  const std::string id = a->GetStaticID();
  manager().SetReference(id, Value("record"));
  EXPECT_EQ(manager().GetReference(id), Value("record"));
  // An absent id is accepted and deletes nothing, so the record and scene made above are still
  // there for the next call.
  manager().DeleteSceneByID(std::nullopt);  // nothing
  manager().DeleteSceneByID(id);
  EXPECT_TRUE(manager().GetReference(id).isAbsent());
  EXPECT_TRUE(a->isReleased());
  EXPECT_EQ(manager().GetSceneByType("defaultScene"), nullptr);
  // The entry still holds the released scene's id, so the null just above does not come from a
  // missing entry. The lookup has to notice that the id no longer names a live scene, and
  // GetOrCreateScene needs the same check to make a fresh one.
  EXPECT_EQ(manager().SceneType2SceneIDList()->rawget("defaultScene"), Value(id))
      << "the registry keeps its entry";
  ScenePtr fresh = manager().GetOrCreateScene("defaultScene");
  ASSERT_TRUE(fresh) << "a deleted scene is replaced, not answered as absent";
  EXPECT_NE(fresh, a);
  EXPECT_EQ(manager().GetSceneByType("defaultScene"), fresh);
}

// Writes a scene holding one child node of that name to a bundle file and deletes the scene, so that
// the stored static ids name nothing until the file is read back.
std::string StoredScene(const testing::TempDir& dir, const std::string& childName) {
  SceneManager& scenes = runtime::Current().Get<Engine>().GetSceneManager();
  ScenePtr scene = scenes.CreateScene("stored");
  NodePtr child = scene->CreateNode(CT_NODE);
  child->SetName(childName);
  const Value bytes = runtime::Current().Get<core::bundle::BundleSystem>().Serialize(Value(scene));
  // Has to come after Serialize, which needs the live scene.
  scenes.DeleteSceneById(scene->GetStaticID());
  // An empty path stands for a failed serialization.
  return bytes.isString() ? dir.Write("stored.bundle", *bytes.asString()) : std::string();
}

bool HoldsNodeNamed(const ScenePtr& scene, const std::string& name) {
  // Walks the whole subtree, so the node is found at whatever depth the loader places it.
  for (const NodePtr& n : scene->GetRootNode()->Subtree())
    if (n->GetName() == name) return true;
  return false;
}

TEST_F(SceneManagerLayer, LoadSceneReadsTheFileAndFilesItsLoadRecordWithTheManager) {
  manager().Install(false);
  testing::TempDir dir;
  const std::string path = StoredScene(dir, "Kept");
  ASSERT_FALSE(path.empty());

  ScenePtr loaded = manager().LoadScene(path);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(HoldsNodeNamed(loaded, "Kept"));
  EXPECT_EQ(loaded->GetName(), "stored") << "the stored name comes back";
  // The record is filed under the id of the scene that was loaded, and it is a table with a
  // nodemap table inside.
  value::TablePtr record = manager().GetReference(loaded->GetStaticID()).asTable();
  ASSERT_TRUE(record) << "the load record is kept by the manager";
  EXPECT_TRUE(record->rawget("nodemap").isTable());

  manager().DeleteSceneByID(loaded->GetStaticID());
  EXPECT_TRUE(manager().GetReference(loaded->GetStaticID()).isAbsent());
  // A file that does not exist gives a null scene, not an exception.
  EXPECT_EQ(manager().LoadScene(dir / "missing.bundle"), nullptr);
}

// A loaded scene deleted through the engine's own manager (not through this one) takes its load
// record, and the nodes the record holds, with it when the loader next looks at the records; a scene
// still there keeps its record.
TEST_F(SceneManagerLayer, AScenesLoadRecordGoesWhenTheEngineDeletesTheScene) {
  manager().Install(false);
  testing::TempDir dir;
  ScenePtr kept = manager().LoadScene(StoredScene(dir, "Kept"));
  ScenePtr loaded = manager().LoadScene(StoredScene(dir, "Gone"));
  ASSERT_TRUE(kept && loaded);
  ASSERT_NE(kept->GetStaticID(), loaded->GetStaticID());
  // The ids are copied because the loaded handle is dropped further down, while the lookups still
  // need its id.
  const std::string keptId = kept->GetStaticID(), goneId = loaded->GetStaticID();
  value::TablePtr record = manager().GetReference(goneId).asTable();
  ASSERT_TRUE(record);
  // A weak pointer watches the record without keeping it alive. The strong handle is reset on the
  // next line, otherwise the test itself would hold the record and the expiry check could not
  // succeed.
  std::weak_ptr<value::Table> heldRecord = record;
  record.reset();

  // Goes round the extension on purpose: its DeleteSceneByID would drop the record at once.
  engine().DeleteSceneById(goneId);
  loaded.reset();
  EXPECT_FALSE(heldRecord.expired()) << "nothing has looked at the records yet";
  auto& records = runtime::Current().Get<bundle_loading::BundleLoader>().Records();
  // This lookup is what triggers the clean-up, so the expiry check has to stay after it.
  EXPECT_EQ(records.GetReference(goneId), nullptr);
  EXPECT_TRUE(heldRecord.expired()) << "the record of the deleted scene is let go";
  EXPECT_NE(records.GetReference(keptId), nullptr) << "the scene still there keeps its record";
}

TEST_F(SceneManagerLayer, InTheEditorClearingTheEditSceneDropsTheLoadRecords) {
  // Runs once for ClearScene and once for DeleteEditScene. Reset and Install at the top give the
  // second pass a manager without leftovers from the first.
  for (const bool clear : {true, false}) {
    manager().Reset();
    manager().Install(true);
    testing::TempDir dir;
    ScenePtr loaded = manager().LoadScene(StoredScene(dir, "Edited"));
    ASSERT_TRUE(loaded);
    const std::string id = loaded->GetStaticID();
    ASSERT_TRUE(manager().GetReference(id).isTable());
    clear ? manager().ClearScene() : manager().DeleteEditScene();
    EXPECT_TRUE(manager().GetReference(id).isAbsent()) << (clear ? "ClearScene" : "DeleteEditScene");
    // Goes further than the line above: no record is left under any id, not just this scene's.
    EXPECT_FALSE(manager().HasReferences());
  }
}

TEST_F(SceneManagerLayer, GetOrCreateSceneIsLookedUpAtEachCallAndReplaceable) {
  manager().Install(false);
  ScenePtr own = engine().CreateScene("owner");
  ScenePtr shared = manager().GetOrCreateScene("glimmoraScene");
  {
    // While the scope object lives, GetOrCreateScene answers the owner scene whatever type is
    // asked for, even one that has no scene yet. Its end at the closing brace brings the shared
    // scene back, so the registry was not changed meanwhile.
    SceneOwnerScope scope(runtime::Current().Get<SceneManagerExtension>(), own);
    EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), own);
    EXPECT_EQ(manager().GetOrCreateScene("CameraSystem"), own);
  }
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), shared);
  // The setter hands back the operation it replaces, which is kept so it can be restored. The
  // replacement returns no values at all, and the typed call turns that into a null scene.
  auto previous = manager().SetGetOrCreateSceneOperation(
      value::MakeFunction("GetOrCreateScene", [](const Values&) -> Values { return {}; }));
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), nullptr);
  manager().SetGetOrCreateSceneOperation(previous);
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), shared);
}

TEST_F(SceneManagerLayer, MakeupMasksStepLeftThenRight) {
  manager().Install(false);
  manager().UpdateMakeupMask(0.1);  // neither holder: nothing
  std::vector<std::string> calls;
  auto holder = [&calls](const std::string& side) {
    auto node = value::Table::Make();
    for (const char* step : {"Update", "LateUpdate"})
      node->rawset(step, Value(value::MakeFunction(step, [&calls, side, step](const Values& a) -> Values {
                     // The time is argument 1, the second one passed. to_string gives six
                     // decimals, so 0.25 becomes "0.250000" and the first four characters leave
                     // "0.25".
                     calls.push_back(side + " " + step + " " +
                                     std::to_string(*value::Arg(a, 1).asNumber()).substr(0, 4));
                     return {};
                   })));
    auto h = value::Table::Make();
    h->rawset("GetRefObj", Value(value::MakeFunction(
                               "GetRefObj", [node](const Values&) -> Values { return {Value(node)}; })));
    return Value(h);
  };
  // Right is assigned before left, so the expected left-first order cannot come from the order of
  // assignment.
  manager().makeup_mark_irisR = holder("R");
  manager().makeup_mark_irisL = holder("L");
  manager().UpdateMakeupMask(0.25);
  // One side finishes both its steps before the other begins; the two Updates are not run together
  // ahead of the two LateUpdates.
  EXPECT_EQ(calls, (std::vector<std::string>{"L Update 0.25", "L LateUpdate 0.25", "R Update 0.25",
                                             "R LateUpdate 0.25"}));
}

TEST_F(SceneManagerLayer, EditorModeHasEditPreviewUiAndSyncScenes) {
  InstallSceneOperations(runtime::Current(), true);
  manager().Install(true);
  // In editor mode GetOrCreateScene does not make a scene for a type. It answers null until a
  // preview scene exists, then that one scene for both types asked below.
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), nullptr) << "no preview scene yet";
  ScenePtr preview = manager().CreatePreviewScene("game");
  EXPECT_EQ(preview->GetSequence(), 10);
  EXPECT_EQ(manager().GetOrCreateScene("CameraSystem"), preview);
  EXPECT_EQ(manager().GetOrCreateScene("glimmoraScene"), preview);

  ScenePtr edit = manager().CreateScene("edit");
  EXPECT_EQ(manager().GetEditScene(), edit);
  EXPECT_EQ(manager().GetEditSceneID(), std::optional<std::string>(edit->GetStaticID()));
  EXPECT_EQ(edit->GetSequence(), 0);
  ASSERT_TRUE(edit->GetDefaultRenderTarget()) << "Init makes the scene's default target";
  EXPECT_EQ(edit->GetDefaultRenderTarget()->GetSize(), maths::vector2(128.0f, 128.0f));
  EXPECT_TRUE(edit->GetPhyscisDebugMesh());
  ASSERT_TRUE(edit->GetEditorCamera());
  EXPECT_EQ(edit->GetEditorCamera()->GetHostNode(), manager().GetEditCamera());
  // The operation called by name and the C++ accessor have to give the same target, since scripts
  // use the first and engine code the second.
  EXPECT_EQ(CallOperation(Value(edit), "GetDefaultRenderTarget")[0].asHandleOf<RenderTargetEntity>(),
            edit->GetDefaultRenderTarget());
  // Set through the operation and read through the accessor, to show both reach one setting. It is
  // then switched back on, so the preview scene's false below differs from the edit scene's value.
  CallOperation(Value(edit), "SetPhyscisDebugMesh", {value::Bool(false)});
  EXPECT_FALSE(edit->GetPhyscisDebugMesh());
  edit->SetPhyscisDebugMesh(true);
  EXPECT_FALSE(preview->GetPhyscisDebugMesh()) << "the preview scene has no editor set-up";
  EXPECT_EQ(preview->GetDefaultRenderTarget(), nullptr);
  EXPECT_EQ(preview->GetEditorCamera(), nullptr);
  ASSERT_TRUE(manager().GetEditCamera());
  EXPECT_EQ(manager().GetEditCamera()->GetName(), "EditorCamera");
  EXPECT_EQ(manager().GetEditCamera2D()->GetName(), "Editor2DCamera");
  EXPECT_EQ(manager().GetFaceEditorCamera()->GetName(), "FaceEditorCamera");
  // One row per editor camera. The loop checks what they share, such as layer, mask and a
  // depth-stencil target, directly, and takes what differs from the row.
  struct CameraCase {
    NodePtr node;
    maths::vector2 size;
    ProjectionType projection;
    bool childrenActive;
    int resourceType;
  };
  for (const CameraCase& c :
       {CameraCase{manager().GetEditCamera(), {128, 128}, PJ_REAL_CAMERA, true, 0},
        CameraCase{manager().GetEditCamera2D(), {128, 128}, PJ_ORTHOGRAPHIC, false, -100},
        CameraCase{manager().GetFaceEditorCamera(), {400, 600}, PJ_ORTHOGRAPHIC, false, -111}}) {
    // Adds the camera's name to failure messages, as the same checks run for three cameras.
    SCOPED_TRACE(c.node->GetName());
    EXPECT_EQ(c.node->Layer(), MC_MASK_EDITOR_SCENE_LAYER);
    auto camera = c.node->GetComponentAs<CameraComponent>(CT_CAMERA);
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->isActivated());
    EXPECT_EQ(camera->GetLayerMask(), MC_MASK_EVERYTHING);
    EXPECT_EQ(camera->GetCameraResolution(), c.size);
    EXPECT_EQ(camera->GetProjectionType(), c.projection);
    EXPECT_EQ(camera->GetResourceType(), c.resourceType) << "the editor camera keeps the engine's";
    ASSERT_TRUE(camera->GetAttachedRenderTarget());
    EXPECT_TRUE(camera->GetAttachedRenderTarget()->HasDepthStencil());
    EXPECT_EQ(camera->GetAttachedRenderTarget()->GetSwapTag(), ST_SWAP_UNIQUE);
    for (const NodePtr& child : c.node->GetChildrens()) EXPECT_EQ(child->Active(), c.childrenActive);
  }
  ASSERT_TRUE(manager().GetGrid());
  EXPECT_EQ(manager().GetGrid()->GetName(), "Grid");
  EXPECT_EQ(manager().GetGrid()->Layer(), MC_MASK_EDITOR_SCENE_LAYER);

  EXPECT_EQ(manager().GetUISceneID(), std::nullopt);
  // Created straight on the engine, yet the manager finds it, so its UI scene id is looked up when
  // asked for and not recorded at creation.
  ScenePtr ui = engine().CreateScene("EditorUI");
  EXPECT_EQ(manager().GetUISceneID(), std::optional<std::string>(ui->GetStaticID()));

  // Added twice and cleared once: the list is keyed by static id, so the second add leaves no
  // duplicate behind.
  manager().AddSyncScene(edit);
  manager().AddSyncScene(edit);
  EXPECT_EQ(manager().GetSyncSceneList()->rawget(edit->GetStaticID()), Value(edit));
  manager().ClearSyncScene(edit);
  EXPECT_TRUE(manager().GetSyncSceneList()->rawget(edit->GetStaticID()).isAbsent());

  manager().SetReference(edit->GetStaticID(), Value("record"));
  // Gives the preview scene some content, so that ClearScene emptying it can be seen.
  NodePtr inPreview = CreateGenericNode(preview);
  manager().ClearScene();
  EXPECT_TRUE(edit->isReleased());
  EXPECT_EQ(manager().GetEditCamera(), nullptr);
  EXPECT_TRUE(manager().GetFaceEditorCamera()) << "never cleared";
  EXPECT_TRUE(inPreview->isReleased());
  EXPECT_FALSE(preview->isReleased()) << "the preview scene is emptied, not deleted";
  EXPECT_TRUE(manager().GetReference(edit->GetStaticID()).isAbsent());
  // Deleting the preview scene takes this separate call, as ClearScene left it alive.
  manager().DeleteGameScene();
  EXPECT_TRUE(preview->isReleased());
}

TEST_F(SceneManagerLayer, TheGridColourFollowsTheFrameworksAdvancedShading) {
  InstallSceneOperations(runtime::Current(), true);
  ScenePtr scene = engine().CreateScene("grid");
  const auto slot =
      runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(UNIFORM, "POINT_COLOR");
  // Makes a new grid on each call, because the colour is chosen when the grid is created. A
  // missing grid or render gives an absent value, so the comparison fails without a null being
  // dereferenced.
  auto gridColour = [&] {
    NodePtr grid = CallOperation(Value(scene), "CreateGrid")[0].asHandleOf<Node>();
    auto render = grid ? grid->GetComponentAs<RenderComponent>(CT_RENDER) : nullptr;
    return render ? render->GetParameter(slot) : Value();
  };
  runtime::Current().Get<Engine>().GetFramework().SetEditorAdvancedShading(true);
  EXPECT_EQ(gridColour(), Value(maths::vector4(0.214f, 0.214f, 0.214f, 1.0f)));
  runtime::Current().Get<Engine>().GetFramework().SetEditorAdvancedShading(false);
  EXPECT_EQ(gridColour(), Value(maths::vector4(0.5f, 0.5f, 0.5f, 1.0f)));
}

TEST_F(SceneManagerLayer, TheEditorGridHas101LinesAlongEachAxis) {
  InstallSceneOperations(runtime::Current(), true);
  ScenePtr scene = engine().CreateScene("grid");
  NodePtr grid = CallOperation(Value(scene), "CreateGrid")[0].asHandleOf<Node>();
  ASSERT_TRUE(grid);
  auto render = grid->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(render);
  EXPECT_FALSE(render->IsRenderProperty(RP_CULL));
  EXPECT_TRUE(render->IsRenderProperty(RP_IGNORE_PICK));
  EXPECT_EQ(render->GetRenderMode(), RM_LINES);
  EXPECT_EQ(render->GetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(
                UNIFORM, "POINT_COLOR")),
            Value(maths::vector4(0.5f, 0.5f, 0.5f, 1.0f)));
  auto vertices = render->GetVertexStream();
  auto indices = render->GetIndexStream();
  ASSERT_TRUE(vertices && indices);
  // 101 lines along each of two axes make 202 lines, or 404 indices at two per line. The first 400
  // indices use each vertex once, in order, for 200 lines; the last two lines reuse vertices 0,
  // 200, 1 and 201, so 400 vertices are enough.
  ASSERT_EQ(vertices->GetVertexCount(), 400u);
  const auto& ids = indices->Indices();
  ASSERT_EQ(ids.size(), 404u);
  for (std::uint32_t i = 0; i < 400; ++i) ASSERT_EQ(ids[i], i);
  EXPECT_EQ(std::vector<std::uint32_t>(ids.end() - 4, ids.end()),
            (std::vector<std::uint32_t>{0, 200, 1, 201}));

  const auto& p = vertices->Find(ATTRIBUTE_POSITION)->data;  // 4 floats per vertex
  std::set<float> alongZ, alongX;  // x of lines parallel to z, z of lines parallel to x
  // Steps by two because in line mode each pair of indices is one segment: indices 0 and 1 form
  // the first line, 2 and 3 the second.
  for (std::size_t i = 0; i < ids.size(); i += 2) {
    const float* a = &p[ids[i] * 4];
    const float* b = &p[ids[i + 1] * 4];
    for (const float* v : {a, b}) {
      EXPECT_GE(v[0], -50.0f);
      EXPECT_LE(v[0], 50.0f);
      EXPECT_GE(v[2], -50.0f);
      EXPECT_LE(v[2], 50.0f);
      EXPECT_EQ(v[1], 0.0f);
      EXPECT_EQ(v[3], 1.0f);
    }
    // Equal x at both ends means the line runs along z, equal z that it runs along x; a slanted
    // line would count in neither set. The sets merge repeats, so reaching 101 in each takes 101
    // different positions, and with 202 lines in all none can be doubled.
    if (a[0] == b[0])
      alongZ.insert(a[0]);
    else if (a[2] == b[2])
      alongX.insert(a[2]);
  }
  EXPECT_EQ(alongZ.size(), 101u);
  EXPECT_EQ(alongX.size(), 101u);
}

}  // namespace
}  // namespace glimmora::engine
