// Nine-part text backgrounds: the parts laid out around the text's rectangle (layout units, part
// offsets 0.01 of them), read through a subtitle template as the page reads it, and the fixed parts.
#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "platform/tamrixcore/transform_component.h"
#include "scenefx/background_behavior.h"
#include "scenefx/bg_part_behavior.h"
#include "subtitle_fixture.h"

namespace glimmora::scenefx {
namespace {

using tamrixcore::ATTRIBUTE_COORDNATE0;
using tamrixcore::ATTRIBUTE_POSITION;

// Builds a subtitle template from a TemplateShape, wakes its behaviours and checks the quads and
// node positions they produce. A test normally calls Build, fetches the BackgroundBehavior and
// runs Update, which lays the parts out from the text's size. Vertex reads corners in layout units
// and PositionOf reads node positions 100 times smaller, so 150 units of quad match 1.5 of
// position.
class TextBackgrounds : public testing::SubtitleTest {
 protected:
  // The template's text node in a scene kept by the test, woken and updated once.
  tamrixcore::NodePtr Build(const testing::TemplateShape& shape) {
    // Held in the member because the destructor deletes just the scene found there; a second Build
    // in one test would replace the first.
    scene = NewScene();
    tamrixcore::NodePtr text = BuildTemplate(scene, "t", shape);
    // Update is left to the tests, since one of them moves the background node before its first
    // Update.
    Wake(text);
    return text;
  }
  // Children first, as the bundle reader wakes them.
  static void Wake(const tamrixcore::NodePtr& node) {
    // Recursing before the node's own scripts are looked at means the parts below "background" run
    // Awake ahead of the BackgroundBehavior.
    for (const tamrixcore::NodePtr& child : node->GetChildrens()) Wake(child);
    // A node without a script component is passed over, and so is an instance that is no
    // OrvelBehavior, for which the cast gives null.
    if (auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT))
      for (const auto& [key, instance] : *script->Instances())
        if (auto behavior = std::dynamic_pointer_cast<core::OrvelBehavior>(instance.asTable()))
          behavior->Awake();
  }
  // Needs a template built with shape.background set, as the node and its script component are
  // used unchecked. The result is null if the instance under that path has another type.
  static std::shared_ptr<BackgroundBehavior> BackgroundOf(const tamrixcore::NodePtr& text) {
    auto script =
        text->GetNodeByName("background")->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
    return std::dynamic_pointer_cast<BackgroundBehavior>(
        script->Instances()->rawget(kBackgroundBehaviorPath).asTable());
  }
  // Attribute data is one flat array with two numbers per vertex, so vertex 3 is read from data[6]
  // and data[7]. In these quads vertex 0 is the top left corner and vertex 3 the bottom right.
  static maths::vector2 Vertex(const PartQuad& quad, tamrixcore::VertexAttribute attribute, int vertex) {
    const auto& attributes = quad.vertexstream()->Attributes();
    for (const auto& a : attributes)
      if (a.attribute == attribute) return {a.data[2 * vertex], a.data[2 * vertex + 1]};
    // Reached when the stream lacks the attribute; no position check here expects this value, so
    // such a check fails.
    return maths::vector2(-1.0f);
  }
  static maths::vector3 PositionOf(const BackgroundBehavior& bg, BackgroundBehavior::Part p) {
    return bg.partNode(p)->GetTransform()->GetLocalPosition();
  }
  ~TextBackgrounds() override {
    // The pointer is empty when a test ended before making a scene.
    if (scene) engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
  tamrixcore::ScenePtr scene;
};

// The text measures 200 x 50. The minimum width of 300 widens the centre, while the minimum height
// of 0 leaves 50 as it is.
TEST_F(TextBackgrounds, TheCentreCoversTheTextRaisedToMinSizeAndTheSidesLieAgainstIt) {
  testing::TemplateShape shape;
  shape.background = true;
  shape.minSize = {300, 0};
  shape.leftRect = {20, 0};
  const tamrixcore::NodePtr text = Build(shape);
  auto bg = BackgroundOf(text);
  ASSERT_NE(bg, nullptr);
  text->GetComponentAs<tamrixcore::SDFTextComponent>(tamrixcore::CT_SDF_COM)->RenderText();
  EXPECT_EQ(text->GetComponentAs<tamrixcore::SDFTextComponent>(tamrixcore::CT_SDF_COM)->GetUnfixedRect(),
            maths::vector2(200, 50));
  bg->Update(0.03);
  const PartQuad& centre = bg->part(BackgroundBehavior::Center)->quad();
  EXPECT_EQ(Vertex(centre, ATTRIBUTE_POSITION, 0), maths::vector2(-150, 25)) << "300 x 50";
  EXPECT_EQ(Vertex(centre, ATTRIBUTE_POSITION, 3), maths::vector2(150, -25));
  // Texture coordinates grow with the quad instead of ending at 1, and their vertical sign is
  // opposite to the position's: y is 25 above but -25 here.
  EXPECT_EQ(Vertex(centre, ATTRIBUTE_COORDNATE0, 0), maths::vector2(-150, -25)) << "the centre's own extent";
  const PartQuad& left = bg->part(BackgroundBehavior::Left)->quad();
  EXPECT_EQ(Vertex(left, ATTRIBUTE_POSITION, 0), maths::vector2(-10, 25)) << "20 x 50";
  EXPECT_EQ(Vertex(left, ATTRIBUTE_POSITION, 3), maths::vector2(10, -25));
  // Across, the coordinate is 100 although the quad is 20 wide; along the side it is half the
  // height, 50 / 2 = 25.
  EXPECT_EQ(Vertex(left, ATTRIBUTE_COORDNATE0, 3), maths::vector2(100, 25))
      << "fixed across, following along";
  const maths::vector3 p =
      bg->partNode(BackgroundBehavior::Left)->GetParent()->GetTransform()->GetLocalPosition();
  // Half the raised centre plus half the side: (300 + 20) / 2 = 160 units, or 1.6 in position.
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::Left).x, p.x - 1.6f, 1e-5);
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::Right).x, p.x + 1.5f, 1e-5) << "a zero side on the edge";
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::Top).y, p.y + 0.25f, 1e-5);
  // The remembered size is the text's own, without the raise to 300, so it can be compared with
  // the text on the next update.
  EXPECT_EQ(bg->lastSize(), maths::vector2(200, 50));
}

TEST_F(TextBackgrounds, PartsFollowTheBackgroundNodesOwnPosition) {
  testing::TemplateShape shape;
  shape.background = true;
  const tamrixcore::NodePtr text = Build(shape);
  auto bg = BackgroundOf(text);
  // Moved after waking and before the first Update, so the layout has to read the node's position
  // at that moment: the right edge comes to 1 + 100 * 0.01 = 2.
  text->GetNodeByName("background")->GetTransform()->SetLocalPosition({1, 0, 0});
  const maths::vector3 centreBefore = PositionOf(*bg, BackgroundBehavior::Center);
  bg->Update(0.03);
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::Left).x, 1.0f - 1.0f, 1e-5) << "half the text's 200 units";
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::RightBottom).x, 2.0f, 1e-5);
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::RightBottom).y, -0.25f, 1e-5);
  EXPECT_EQ(PositionOf(*bg, BackgroundBehavior::Center), centreBefore) << "the centre is not moved";
}

TEST_F(TextBackgrounds, AnUnchangedTextTouchesNoPart) {
  testing::TemplateShape shape;
  shape.background = true;
  const tamrixcore::NodePtr text = Build(shape);
  auto bg = BackgroundOf(text);
  bg->Update(0.03);
  // A position no layout would give. If the second Update placed the parts again, it would
  // overwrite these sevens.
  bg->partNode(BackgroundBehavior::Left)->GetTransform()->SetLocalPosition({7, 7, 7});
  const auto vertices = bg->part(BackgroundBehavior::Center)->quad().vertexstream()->Attributes()[0].data;
  bg->Update(0.03);
  EXPECT_EQ(PositionOf(*bg, BackgroundBehavior::Left), maths::vector3(7, 7, 7));
  EXPECT_EQ(bg->part(BackgroundBehavior::Center)->quad().vertexstream()->Attributes()[0].data, vertices);

  auto sdf = text->GetComponentAs<tamrixcore::SDFTextComponent>(tamrixcore::CT_SDF_COM);
  // Three letters make the text 300 wide, so the left part, which has no width of its own, lands
  // at -(300 / 2) * 0.01 = -1.5.
  sdf->Text = "AAA";
  sdf->RenderText();
  bg->Update(0.03);
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::Left).x, -1.5f, 1e-5) << "a changed text is laid out again";
}

TEST_F(TextBackgrounds, MaxRectAddsTheWidestBorderOfEachSide) {
  testing::TemplateShape shape;
  shape.background = true;
  const tamrixcore::NodePtr text = Build(shape);
  auto bg = BackgroundOf(text);
  bg->rawset("leftRect", value::Value(maths::vector2(10, 0)));
  bg->rawset("leftTopRect", value::Value(maths::vector2(30, 5)));
  bg->rawset("leftBottomRect", value::Value(maths::vector2(20, 8)));
  // Width is 200 plus the widest left part, max(10, 30, 20) = 30. Height is 50 plus 5 from the top
  // corner and 8 from the bottom one. No Update is needed first.
  EXPECT_EQ(bg->GetMaxRect(), maths::vector2(230, 63));
}

TEST_F(TextBackgrounds, AFixedPartIsItsOwnRectangleWithCornerCoordinates) {
  testing::TemplateShape shape;
  shape.decoration = maths::vector2(40, 40);
  const tamrixcore::NodePtr text = Build(shape);
  auto script =
      text->GetNodeByName("decoration")->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  auto part = std::dynamic_pointer_cast<FixedBGPartBehavior>(
      script->Instances()->rawget(kFixedBGPartBehaviorPath).asTable());
  ASSERT_NE(part, nullptr);
  part->Update(0.03);  // the first update starts it
  EXPECT_EQ(Vertex(part->quad(), ATTRIBUTE_POSITION, 0), maths::vector2(-20, 20));
  EXPECT_EQ(Vertex(part->quad(), ATTRIBUTE_POSITION, 3), maths::vector2(20, -20));
  for (int v = 0; v < 4; ++v) EXPECT_EQ(Vertex(part->quad(), ATTRIBUTE_COORDNATE0, v), kFixedUV[v]) << v;
  EXPECT_EQ(part->GetMaxRect(), maths::vector2(40, 40));
  auto render =
      text->GetNodeByName("decoration")->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  // Both sides must be the same stream object, not merely equal data.
  EXPECT_EQ(render->GetVertexStream(), part->quad().vertexstream()) << "handed to the render";
}

TEST_F(TextBackgrounds, MissingPartsAreLeftOut) {
  testing::TemplateShape shape;
  shape.background = true;
  // Build is not used because the parts must be gone before Wake runs. "left" loses its node and
  // "top" only its script, and either way part() answers null.
  scene = NewScene();
  tamrixcore::NodePtr text = BuildTemplate(scene, "t", shape);
  tamrixcore::NodePtr background = text->GetNodeByName("background");
  background->DetachNode(background->GetNodeByName("left"));
  background->GetNodeByName("top")->DeleteComponent(tamrixcore::CT_SCRIPT);
  Wake(text);
  auto bg = BackgroundOf(text);
  EXPECT_EQ(bg->part(BackgroundBehavior::Left), nullptr);
  EXPECT_EQ(bg->part(BackgroundBehavior::Top), nullptr);
  bg->Update(0.03);
  EXPECT_EQ(Vertex(bg->part(BackgroundBehavior::Center)->quad(), ATTRIBUTE_POSITION, 0),
            maths::vector2(-100, 25));
}

TEST_F(TextBackgrounds, InTheEditorAnEditedSideIsPlacedAgainstTheTextsOwnWidth) {
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  testing::TemplateShape shape;
  shape.background = true;
  shape.minSize = {300, 0};
  const tamrixcore::NodePtr text = Build(shape);
  auto bg = BackgroundOf(text);
  bg->Update(0.03);
  // The text has not changed since the last Update, which would normally leave every part alone;
  // with the editor flag set the new side is still laid out.
  bg->rawset("leftRect", value::Value(maths::vector2(20, 0)));
  bg->Update(0.03);
  // Cleared ahead of the checks so that the flag does not stay set for tests that run later.
  core::SetFlag(core::kEditorFlag, value::Value());
  EXPECT_NEAR(PositionOf(*bg, BackgroundBehavior::Left).x, -1.1f, 1e-5) << "(200 + 20) / 2, not minSize";
  EXPECT_EQ(Vertex(bg->part(BackgroundBehavior::Left)->quad(), ATTRIBUTE_POSITION, 0),
            maths::vector2(-10, 25));
}

}  // namespace
}  // namespace glimmora::scenefx
