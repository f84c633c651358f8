// The shape-model head: how its meshes JSON numbers and names the models, what each part takes, what
// the shape model is handed, and what a broken or missing document leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "avatar/heads/shapehead/orvelblendshape.h"
#include "platform/corelib/log.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "shapehead_fixture.h"

namespace glimmora::avatar::heads::shapehead {
namespace {

namespace files = testing::shapehead;

// Writes small heads with the fixture, initialises an orvelblendshape from their meshes JSON and
// checks what it built. Models are numbered from 1: the N targets come first, then the left eye,
// the right eye, the lower teeth and the tongue at N + 1 to N + 4, and the rigid parts from N + 5;
// `bsmodel` maps names to these numbers. Several tests initialise the same head more than once, so
// Initialize has to clear the earlier head, whether the new load succeeds or fails.
class ShapeHeadTest : public ::testing::Test {
 protected:
  void SetUp() override { render::SetDefaultSceneName("glimmoraScene"); }
  std::string Write(const files::HeadSpec& spec, const std::string& sub = "head") {
    const std::string path = files::WriteShapeHead(folder, sub, spec);
    EXPECT_FALSE(path.empty());
    return path;
  }
  // Only a direct child of the face counts, not a deeper descendant. An index without a model
  // gives false instead of a crash.
  static bool AttachedUnderFace(const orvelblendshape& head, int index) {
    const render::MeshNode* node = head.Model(index);
    return node && node->node->GetParent() == head.model_face->node;
  }

  ::glimmora::testing::TempDir folder;
  // Declared after the folder, so it is destroyed first, while the files it was loaded from still
  // exist.
  orvelblendshape head{runtime::Current()};
};

files::HeadSpec Spec(std::vector<std::string> targets, std::vector<std::string> stationary = {}) {
  files::HeadSpec spec;
  for (const std::string& t : targets) spec.targets.emplace_back(t, maths::vector3(0.1f, 0.0f, 0.0f));
  float x = -0.6f;
  // x is advanced before it is used, so the first rigid part sits at about -0.4 and the second at
  // about -0.2, and no two parts share a place.
  for (const std::string& s : stationary)
    spec.stationary.emplace_back(s, maths::vector3(x += 0.2f, 0.8f, -1.5f));
  return spec;
}

TEST_F(ShapeHeadTest, NumbersTheTargetsThenTheEyesJawPartsAndRigidParts) {
  struct Case {
    const char* name;
    std::vector<std::string> targets, stationary;
  } cases[] = {
      {"no targets: the eyes take 1 and 2", {}, {"hat"}},
      {"one target", {"jawOpen"}, {}},
      {"three targets and two rigid parts", {"jawOpen", "smile", "blink"}, {"hat", "glasses"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(head.Initialize(Write(Spec(c.targets, c.stationary))));
    const int n = static_cast<int>(c.targets.size());
    // Four models are always added to the targets and rigid parts: two eyes, the lower teeth and
    // the tongue. Three targets and two rigid parts give 9 models, with the left eye at 4, the
    // tongue at 7 and the rigid parts at 8 and 9.
    ASSERT_EQ(head.model.size(), c.targets.size() + 4 + c.stationary.size());
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(head.bsmodel.at(c.targets[static_cast<std::size_t>(k - 1)]), k);
      EXPECT_FALSE(head.Model(k)->isshow) << "a target is hidden";
      // A target only supplies a shape for the blend, so it must not hang anywhere below the face;
      // this check covers each depth, not just direct children.
      EXPECT_FALSE(head.model_face->node->isAncestorOf(*head.Model(k)->node)) << "and not under the face";
    }
    EXPECT_EQ(head.bsmodel.at("left_eye"), n + 1);
    EXPECT_EQ(head.bsmodel.at("right_eye"), n + 2);
    EXPECT_EQ(head.bsmodel.at("lower_teeth"), n + 3);
    EXPECT_EQ(head.bsmodel.at("tongue"), n + 4);
    for (std::size_t s = 0; s < c.stationary.size(); ++s)
      EXPECT_EQ(head.bsmodel.at(c.stationary[s]), n + 5 + static_cast<int>(s));
    for (int i = n + 1; i <= static_cast<int>(head.model.size()); ++i) {
      EXPECT_TRUE(head.Model(i)->isshow) << i;
      EXPECT_TRUE(AttachedUnderFace(head, i)) << i;
    }
    EXPECT_TRUE(head.model_face->isshow);
    // The names in these cases are all different, so each model keeps its own entry. Repeated
    // names shrink the map, as a later test shows.
    EXPECT_EQ(head.bsmodel.size(), head.model.size());
  }
}

TEST_F(ShapeHeadTest, PlacesThePartsAtTheirPositionsAndKeepsTheJawPartsRest) {
  files::HeadSpec spec = Spec({"jawOpen"}, {"hat"});
  ASSERT_TRUE(head.Initialize(Write(spec)));
  EXPECT_EQ(head.Named("left_eye")->GetLocalPosition(), files::kLeftEye);
  EXPECT_EQ(head.Named("right_eye")->GetLocalPosition(), files::kRightEye);
  EXPECT_EQ(head.Named("lower_teeth")->GetLocalPosition(), spec.teeth);
  EXPECT_EQ(head.Named("tongue")->GetLocalPosition(), spec.tongue);
  EXPECT_EQ(head.Named("hat")->GetLocalPosition(), spec.stationary[0].second);
  // The rest positions are kept apart from the nodes, so they can still be read after a part's
  // node has been moved.
  EXPECT_EQ(head.trans_lowteeth, spec.teeth);
  EXPECT_EQ(head.trans_tongue, spec.tongue);
  EXPECT_EQ(head.model_face->GetLocalPosition(), maths::vector3(0.0f)) << "the face is not moved";
  EXPECT_TRUE(head.weights.empty());
}

// A section's one sideways weight serves both sides; the lower teeth's and the tongue's are their own.
TEST_F(ShapeHeadTest, TakesEachJawSectionsWeightsWithOneSidewaysWeightForBothSides) {
  files::HeadSpec spec = Spec({});
  // The teeth and the tongue get different numbers throughout, so a value read from the wrong
  // section cannot pass.
  spec.teethLeft = 0.3;
  spec.teethForward = 0.7;
  spec.teethRot = 12;
  spec.tongueLeft = 0.25;
  spec.tongueForward = 0.5;
  spec.tongueRot = 30;
  ASSERT_TRUE(head.Initialize(Write(spec)));
  EXPECT_DOUBLE_EQ(head.lowerteeth_trans_left, 0.3);
  EXPECT_DOUBLE_EQ(head.lowerteeth_trans_right, 0.3);
  EXPECT_DOUBLE_EQ(head.lowerteeth_trans_forward, 0.7);
  EXPECT_DOUBLE_EQ(head.lowerteeth_rot, 12);
  EXPECT_DOUBLE_EQ(head.tongue_trans_left, 0.25);
  EXPECT_DOUBLE_EQ(head.tongue_trans_right, 0.25);
  EXPECT_DOUBLE_EQ(head.tongue_trans_forward, 0.5);
  EXPECT_DOUBLE_EQ(head.tongue_rot, 30);
}

// A later name takes an earlier one over; the taken-over part keeps its index, and its rest position
// stays the part's own.
TEST_F(ShapeHeadTest, ARigidPartNamedLikeAnotherTakesTheNameOver) {
  files::HeadSpec spec = Spec({"jawOpen", "smile"}, {"tongue", "smile"});
  ASSERT_TRUE(head.Initialize(Write(spec)));
  // With two targets the tongue mesh is model 6, so the rigid parts are 7 and 8. Their names now
  // point there, and no longer at 6 and at target 2.
  EXPECT_EQ(head.bsmodel.at("tongue"), 7);
  EXPECT_EQ(head.bsmodel.at("smile"), 8);
  EXPECT_EQ(head.Model(6)->GetLocalPosition(), spec.tongue) << "the tongue mesh stays at N + 4";
  EXPECT_EQ(head.trans_tongue, spec.tongue);
  // Eight models share six names, because two of the names were taken over.
  EXPECT_EQ(head.bsmodel.size(), 6u) << "jawOpen, the eyes, the lower teeth, tongue, smile";
}

TEST_F(ShapeHeadTest, HandsTheShapeModelTheFaceAndEachTargetAndFlushesTheBlendIntoTheFace) {
  files::HeadSpec spec = Spec({});
  // Each target moves the marker along its own axis, so the x and y of the result show the two
  // weights separately.
  spec.targets = {{"a", {0.5f, 0.0f, 0.0f}}, {"b", {0.0f, 0.25f, 0.0f}}};
  ASSERT_TRUE(head.Initialize(Write(spec)));
  ASSERT_TRUE(head.bs);
  EXPECT_TRUE(head.bs->Built());
  EXPECT_EQ(head.bs->TargetCount(), 2u);
  EXPECT_EQ(head.bs->VertexCount(), 8u) << "the face's two quads";
  // Weights are given in the order of the targets: 0.5 for `a`, 1.0 for `b`.
  head.bs->ReceiveWeights(std::vector<double>{0.5, 1.0});
  // The flush writes the blend into the face's vertex stream, so the positions are read only after
  // it.
  ASSERT_TRUE(head.FlushBlendShape());
  const std::vector<maths::vector3> positions = *head.model_face->GetVertexStream()->GetVertexData();
  ASSERT_EQ(positions.size(), 8u);
  // The marker's first corner (vertex 5): base + 0.5 a + 1.0 b.
  const maths::vector3 corner =
      files::kMarker + maths::vector3(-files::kMarkerHalf, files::kMarkerHalf, 0.0f);
  // Each quad has four vertices, so index 4 is the marker's first. Its x moves by 0.5 * 0.5 = 0.25
  // and its y by 1.0 * 0.25 = 0.25.
  EXPECT_NEAR(positions[4].x, corner.x + 0.25f, 1e-5f);
  EXPECT_NEAR(positions[4].y, corner.y + 0.25f, 1e-5f);
  EXPECT_NEAR(positions[0].x, -files::kFaceHalf, 1e-5f) << "the skin quad does not move";
}

TEST_F(ShapeHeadTest, ASecondInitializeReplacesTheHead) {
  ASSERT_TRUE(head.Initialize(Write(Spec({"a", "b", "c"}, {"hat"}), "first")));
  // Handles to the earlier nodes are kept, so their release can be checked after the head has let
  // go of them.
  const tamrixcore::NodePtr oldFace = head.model_face->node;
  const tamrixcore::NodePtr oldTarget = head.Model(1)->node;
  ASSERT_TRUE(head.Initialize(Write(Spec({"jawOpen"}), "second")));
  // One target and the four fixed parts. The first head had eight models, so anything left over
  // would show in this count.
  EXPECT_EQ(head.model.size(), 5u);
  EXPECT_FALSE(head.bsmodel.contains("hat"));
  EXPECT_FALSE(head.bsmodel.contains("a"));
  EXPECT_EQ(head.bs->TargetCount(), 1u);
  EXPECT_NE(head.model_face->node, oldFace);
  EXPECT_TRUE(oldFace->isReleased()) << "the earlier face is gone from its scene";
  EXPECT_TRUE(oldTarget->isReleased()) << "and so are its targets";
}

TEST_F(ShapeHeadTest, ADocumentThatIsMissingOrLacksASectionLeavesNoHeadAndSaysWhy) {
  const std::string good = Write(Spec({"jawOpen"}));
  struct Case {
    const char* name;
    std::string document;  // empty: no file
    const char* logged;
  } cases[] = {
      {"no file", "", "could not be read"},
      {"a list", "[1, 2]", "needs `face`"},
      {"no face", R"({"blendshape": {"path": "x", "models": []}})", "`face`"},
      {"no targets", R"({"face": {"render": "r", "texture": "t", "mesh": "m"}})", "`blendshape`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good head is loaded before each broken document, so the checks below prove that a failed
    // load removes a live head and does not merely fail to make one.
    ASSERT_TRUE(head.Initialize(good));
    const std::string path =
        c.document.empty() ? folder / "absent.json" : folder.Write("broken.json", c.document);
    corelib::LogCapture log;
    EXPECT_FALSE(head.Initialize(path));
    // The error has to name the document as well as the reason.
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, path));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    EXPECT_FALSE(head.HasHead());
    EXPECT_TRUE(head.model.empty());
    EXPECT_TRUE(head.bsmodel.empty());
    EXPECT_FALSE(head.bs);
  }
}

// A section without its jaw weights or a part without its position is refused before anything is made.
TEST_F(ShapeHeadTest, RefusesAJawSectionOrPartWithoutItsKeys) {
  const std::string path = Write(Spec({"jawOpen"}));
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* logged;
  } cases[] = {
      {"jaw sections without rot_angle", R"("rot_angle")", R"("rot_angle_x")", "`lower_teeth`"},
      {"eye without pos", R"("pos")", R"("place")", "`eyes`"},
  };
  std::string text;
  {
    // The valid document is read back as text and only key names are changed in it. Its mesh and
    // texture paths still point to the files written above, so nothing else can cause the refusal.
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string changed = text;
    // Each occurrence is renamed, so both jaw sections lose the key and the first one checked is
    // the one reported. The search text includes the closing quote, so a renamed key is not
    // matched again and the loop ends.
    for (std::size_t at = changed.find(c.from); at != std::string::npos; at = changed.find(c.from, at + 1))
      changed.replace(at, std::string(c.from).size(), c.to);
    corelib::LogCapture log;
    EXPECT_FALSE(head.Initialize(folder.Write(std::string(c.name) + ".json", changed)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    // No load has succeeded on this head, so this shows that the refused document left nothing
    // partly built.
    EXPECT_FALSE(head.HasHead());
  }
}

}  // namespace
}  // namespace glimmora::avatar::heads::shapehead
