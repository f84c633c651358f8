// The mouth rig: the teeth centre and tongue pivot from the three models' bind boxes, the native
// rig's matrices as docs/platform.md writes them, the twelve parameters on every mesh node, and the
// rig's life (Clear twice, before Initialize).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "avatar/liveportrait/defined.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "mouth_models.h"
#include "platform/face/tolmi/mouth_rig.h"
#include "platform/tamrixcore/engine_constants.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::liveportrait {
namespace {

using testing::Box;

void ExpectNear(const maths::vector3& a, const maths::vector3& b, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4) << what << " component " << i;
}

// Matrices are indexed by column first, so a failure at [3][0] is the x translation.
void ExpectNear(const maths::Matrix44& a, const maths::Matrix44& b, const char* what) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4) << what << " [" << c << "][" << r << "]";
}

// Transforms a point, with w = 1 so that the translation counts. The resulting w is dropped
// without a divide, so the matrix has to be affine.
maths::vector3 Apply(const maths::Matrix44& m, const maths::vector3& p) {
  return maths::vector3(m * maths::vector4(p, 1.0f));
}

tamrixcore::BoundingBox BoxOf(const Box& box) {
  tamrixcore::BoundingBox b;
  b.Add(box.min);
  b.Add(box.max);
  return b;
}

// The centre is the middle of the two teeth boxes' union: in the first case y runs from -5 to 6,
// giving 0.5, and z from 0 to 5, giving 2.5. The pivot is the middle of the tongue box in x and y
// but its minimum in z, hence (0, -1, -6).
TEST(MouthRigBoxes, TeethCentreAndTonguePivot) {
  struct Case {
    Box lower, upper, tongue;
    maths::vector3 centre, pivot;
  } cases[] = {
      {{{-10, -5, 0}, {10, 0, 4}},
       {{-9, 0, 1}, {9, 6, 5}},
       {{-4, -3, -6}, {4, 1, 2}},
       {0, 0.5f, 2.5f},
       {0, -1, -6}},
      // The upper box the wider one: the centre spans both boxes per axis.
      {{{-2, -4, 1}, {2, -1, 3}}, {{-6, 0, -1}, {8, 2, 2}}, {{1, 1, 1}, {3, 5, 9}}, {1, -1, 1}, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    ExpectNear(TeethCenter(BoxOf(c.lower), BoxOf(c.upper)), c.centre, "teeth centre");
    ExpectNear(TonguePivot(BoxOf(c.tongue)), c.pivot, "tongue pivot");
  }
}

// The native rig: at rest the teeth centre sits at the middle of the two rest attachment points,
// the meshes scaled about it, then each jaw follows its point's displacement, all under the stacked
// model-view.
TEST(NativeMouthRig, PlacesTheTeethAtTheMouthAndFollowsTheAttachmentPoints) {
  face::tolmi::MouthRig rig;
  EXPECT_EQ(rig.GetLowerModelview(), maths::Matrix44(1.0f)) << "identity before an update";
  const maths::vector3 centre(0, 0.5f, 2.5f);
  rig.Init(centre, {0, -1, -6});
  // The upper attachment point comes first here and in UpdateModelview, the reverse of the
  // lower-then-upper order in which the models are loaded.
  rig.SetRestpose({100, 50, 0}, {100, 40, 0});
  rig.SetScale(3);
  // The scale applies before the translation, so a point p ends up at 2p + (10, 20, 0).
  const maths::Matrix44 stacked =
      glm::scale(glm::translate(maths::Matrix44(1.0f), {10, 20, 0}), maths::vector3(2));
  // The lower centre goes to y = 45 - 10 = 35 and then 2 * 35 + 20 = 90, the upper one to 45 + 2 =
  // 47 and then 114.
  rig.UpdateModelview({100, 52, 0}, {100, 30, 0}, stacked);
  // Middle of the mouth at rest (100, 45, 0); the lower point moved by (0, -10, 0), the upper by (0, 2, 0).
  ExpectNear(Apply(rig.GetLowerModelview(), centre), {2 * 100 + 10, 2 * 35 + 20, 0}, "lower teeth centre");
  ExpectNear(Apply(rig.GetUpperModelview(), centre), {2 * 100 + 10, 2 * 47 + 20, 0}, "upper teeth centre");
  // One unit of the mesh is the scale times the stacked scale.
  ExpectNear(Apply(rig.GetLowerModelview(), centre + maths::vector3(1, 0, 0)), {210 + 6, 90, 0}, "lower +x");
  ExpectNear(Apply(rig.GetUpperModelview(), centre + maths::vector3(0, 0, 1)), {210, 114, 6}, "upper +z");
  // The inverse transpose is what keeps normals perpendicular to their surfaces under a
  // model-view. It is compared over all sixteen elements, translation terms included.
  ExpectNear(rig.GetTransInvLowerModelview(), glm::transpose(glm::inverse(rig.GetLowerModelview())),
             "lower inverse transpose");
  ExpectNear(rig.GetTransInvUpperModelview(), glm::transpose(glm::inverse(rig.GetUpperModelview())),
             "upper inverse transpose");
}

// Gives each test three model folders and a rig that has not been initialized. The boxes are those
// of the first box case above, so the same centre and pivot are expected. The folder is declared
// before the rig and therefore outlives it, as members are destroyed in reverse order.
class MouthRigModels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::WriteBoxModel(dir_ / "lower_teeth", {{-10, -5, 0}, {10, 0, 4}}));
    ASSERT_TRUE(testing::WriteBoxModel(dir_ / "upper_teeth", {{-9, 0, 1}, {9, 6, 5}}));
    ASSERT_TRUE(testing::WriteBoxModel(dir_ / "tongue", {{-4, -3, -6}, {4, 1, 2}}));
  }
  void Initialize() { rig_.Initialize(dir_ / "lower_teeth", dir_ / "upper_teeth", dir_ / "tongue"); }
  // Finds the single node of a loaded model. A model without nodes fails the size check and yields
  // null, so Parameter may only be asked about models that did load.
  std::shared_ptr<render::MeshNode> Mesh(const std::string& key) {
    const auto model = rig_.mesh.at(key);
    EXPECT_EQ(model->nodes.size(), 1u) << key;
    return model->nodes.empty() ? nullptr : model->nodes.begin()->second;
  }
  value::Value Parameter(const std::string& key, std::string_view name) {
    return Mesh(key)->render->GetParameter(render::UniformSlot(name));
  }
  // Counts the nodes of the default scene, which is not the fixture's own, so tests compare it
  // with an earlier count and not with a fixed number.
  std::size_t SceneNodes() const { return render::GetDefaultScene()->AllNodes().size(); }

  glimmora::testing::TempDir dir_;
  mouthrig rig_{runtime::Current()};
};

TEST_F(MouthRigModels, InitializeLoadsTheThreeModelsAndHandsTheirBoxesToTheRig) {
  Initialize();
  ASSERT_TRUE(rig_.mouth_model);
  ASSERT_EQ(rig_.mesh.size(), 3u);
  for (const char* key : {"lowerteeth", "upperteeth", "tongue"}) ASSERT_TRUE(rig_.mesh.contains(key)) << key;
  ExpectNear(rig_.mouth_model->GetTeethCenter(), {0, 0.5f, 2.5f}, "teeth centre");
  ExpectNear(rig_.mouth_model->GetTonguePivot(), {0, -1, -6}, "tongue pivot");
}

TEST_F(MouthRigModels, SetShaderParamsSetsEveryParameterByNameAndHidesTheMeshes) {
  Initialize();
  rig_.SetShaderParams(720, 960);
  const maths::Matrix44 identity(1.0f);
  // The projection's rows as the table gives them, the translation in the fourth.
  const maths::Matrix44 projection(maths::vector4(2.0f / 720, 0, 0, 0), maths::vector4(0, 2.0f / 960, 0, 0),
                                   maths::vector4(0, 0, -2.0f / 4000, 0), maths::vector4(-1, -1, 0, 1));
  for (const char* key : {"lowerteeth", "upperteeth", "tongue"}) {
    SCOPED_TRACE(key);
    const bool tongue = std::string(key) == "tongue";
    ASSERT_NE(Parameter(key, "PROJECTION").as<maths::Matrix44>(), nullptr);
    ExpectNear(*Parameter(key, "PROJECTION").as<maths::Matrix44>(), projection, "PROJECTION");
    // A photo point (w, h, -2000) lands on the clip corner (1, 1, 1).
    const maths::vector4 corner = projection * maths::vector4(720, 960, -2000, 1);
    // Dropping w loses nothing, because this projection leaves it at 1.
    ExpectNear(maths::vector3(corner), {1, 1, 1}, "the photo's far corner");
    // No Update has run yet, so both matrices are still the identity.
    EXPECT_EQ(Parameter(key, "MODELVIEW"), value::Value(identity));
    EXPECT_EQ(Parameter(key, "INVMODELVIEW"), value::Value(identity));
    EXPECT_EQ(Parameter(key, "ENABLETEXTURE"), value::Value(maths::vector1{1}));
    // The tongue is the one mesh with normals switched off; the remaining parameters are the same
    // for all three.
    EXPECT_EQ(Parameter(key, "ENABLENORMAL"), value::Value(maths::vector1{tongue ? 0.0f : 1.0f}));
    EXPECT_EQ(Parameter(key, "AMBIENT"), value::Value(maths::vector3(0.06f)));
    EXPECT_EQ(Parameter(key, "SPECULAR"), value::Value(maths::vector3(0.5f)));
    EXPECT_EQ(Parameter(key, "EMISSION"), value::Value(maths::vector3(0.0f)));
    EXPECT_EQ(Parameter(key, "DIFFUSE"), value::Value(maths::vector3(0.4f)));
    EXPECT_EQ(Parameter(key, "SHININESS"), value::Value(maths::vector1{1}));
    EXPECT_EQ(Parameter(key, "LIGHTPOSN"), value::Value(maths::vector4(0.3f, 0.3f, 1, 0)));
    EXPECT_EQ(Parameter(key, "LIGHTCOLOR"), value::Value(maths::vector4(1)));
    const auto node = Mesh(key);
    EXPECT_EQ(node->GetSequence(), defined::SEQUENCE);
    // Setting the parameters leaves the meshes hidden; they are shown by Update, once they have a
    // real placement.
    EXPECT_FALSE(node->IsRenderProperty(tamrixcore::RP_SHOW));
    EXPECT_FALSE(node->IsRenderProperty(tamrixcore::RP_CULL));
  }
}

TEST_F(MouthRigModels, UpdateGivesTheTongueTheLowerJawsMatricesAndShowsTheMeshes) {
  Initialize();
  // Upper point first again: the update below raises it by 3, from 500 to 503, and lowers the
  // other by 10, from 480 to 470.
  rig_.SetRestPose({360, 500, 0}, {360, 480, 0});
  rig_.SetScale(2);
  rig_.SetShaderParams(720, 960);
  // The rotation puts terms off the diagonal, so a missing transpose would show in the linear part
  // as well as in the translation.
  const maths::Matrix44 stacked = glm::rotate(maths::Matrix44(1.0f), 0.3f, maths::vector3(0, 1, 0));
  rig_.Update({360, 503, 0}, {360, 470, 0}, stacked);
  const face::tolmi::MouthRig& native = *rig_.mouth_model;
  const struct {
    const char* key;
    const maths::Matrix44& modelview;
    const maths::Matrix44& inverse;
  } cases[] = {{"lowerteeth", native.GetLowerModelview(), native.GetTransInvLowerModelview()},
               {"upperteeth", native.GetUpperModelview(), native.GetTransInvUpperModelview()},
               {"tongue", native.GetLowerModelview(), native.GetTransInvLowerModelview()}};
  // The jaws must differ here, or the tongue's row could not tell which of the two it follows.
  EXPECT_NE(native.GetLowerModelview(), native.GetUpperModelview());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Equality is exact because the nodes should carry the native rig's own matrices. The inverse
    // worked out separately below is compared within a tolerance.
    EXPECT_EQ(Parameter(c.key, "MODELVIEW"), value::Value(c.modelview));
    EXPECT_EQ(Parameter(c.key, "INVMODELVIEW"), value::Value(c.inverse));
    const maths::Matrix44* inverse = Parameter(c.key, "INVMODELVIEW").as<maths::Matrix44>();
    ASSERT_NE(inverse, nullptr);
    ExpectNear(*inverse, glm::transpose(glm::inverse(c.modelview)), "INVMODELVIEW");
    EXPECT_TRUE(Mesh(c.key)->IsRenderProperty(tamrixcore::RP_SHOW));
  }
  // Reset hides the meshes but keeps the models, so their nodes can still be looked up afterwards,
  // unlike after Clear.
  rig_.Reset();
  for (const char* key : {"lowerteeth", "upperteeth", "tongue"})
    EXPECT_FALSE(Mesh(key)->IsRenderProperty(tamrixcore::RP_SHOW)) << key;
}

TEST_F(MouthRigModels, ClearDestroysTheModelsOnceAndDoesNothingWithoutThem) {
  const std::size_t before = SceneNodes();
  rig_.Clear();  // before any Initialize
  EXPECT_EQ(SceneNodes(), before);
  rig_.Update({0, 0, 0}, {0, 0, 0}, maths::Matrix44(1.0f));  // no rig: nothing
  Initialize();
  // Proves that Initialize added nodes; otherwise the return to the starting count after Clear
  // would show nothing.
  ASSERT_GT(SceneNodes(), before);
  rig_.Clear();
  EXPECT_EQ(SceneNodes(), before);
  EXPECT_TRUE(rig_.mesh.empty());
  EXPECT_FALSE(rig_.mouth_model);
  rig_.Clear();  // a second time
  EXPECT_EQ(SceneNodes(), before);
  // The object is reused at the next build.
  Initialize();
  // Three entries again, so the rebuilt rig works from a fresh set of models after being cleared.
  EXPECT_EQ(rig_.mesh.size(), 3u);
  rig_.Clear();
  EXPECT_EQ(SceneNodes(), before);
}

// A folder that fails to load keeps its key with a model of no nodes, and the later calls have to
// pass over it while still serving the other two.
TEST_F(MouthRigModels, AFolderThatDoesNotLoadLeavesAnEmptyModel) {
  rig_.Initialize(dir_ / "missing", dir_ / "upper_teeth", dir_ / "tongue");
  ASSERT_EQ(rig_.mesh.size(), 3u);
  // Reads the nodes directly, since the Mesh helper expects exactly one and would fail the test
  // here.
  EXPECT_TRUE(rig_.mesh.at("lowerteeth")->nodes.empty());
  rig_.SetShaderParams(100, 100);
  rig_.Update({0, 0, 0}, {0, 0, 0}, maths::Matrix44(1.0f));
  // The upper teeth are still shown, so the empty lower model did not stop Update from reaching
  // them.
  EXPECT_TRUE(Mesh("upperteeth")->IsRenderProperty(tamrixcore::RP_SHOW));
  rig_.Clear();
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
