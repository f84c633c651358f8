// The contour behaviour and its elements: members, the render orders they chain, what the Line and
// Texture steps send, sprite sheets, texture reloads, the editor's new items and activation.
#include "filter/contour/contour_behavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "core/rtti_manager.h"
#include "filter/contour/contour_behaviors.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "posteffect/effect_fixture.h"
#include "render/nodes/parameter_slots.h"
#include "testing/test_class.h"

namespace glimmora::filter {
namespace {

// Side of the coverage mask in mask pixels. Contour points come back in this unit, so a test
// divides by it before scaling to the picture: x 16 of 64 on a 720 wide picture lands at 180.
constexpr int kMask = 64;

// A mask of kMask x kMask with a filled square from `from` to `to` (exclusive) on both axes.
std::vector<std::uint8_t> SquareMask(int from, int to) {
  // The mask starts out empty, so equal bounds such as SquareMask(0, 0) leave it without coverage,
  // which the pool test uses to get an empty contour.
  std::vector<std::uint8_t> mask(kMask * kMask, 0);
  // Rows are stored one after another, so pixel (x, y) sits at y * 64 + x. Both bounds must lie
  // within 0 to kMask, as the writes are not range checked.
  for (int y = from; y < to; ++y)
    for (int x = from; x < to; ++x) mask[static_cast<std::size_t>(y * kMask + x)] = 255;
  return mask;
}

// Builds the host that the tests share: one node with a transform, a camera and a segmentation
// component whose mask is set by hand. Tests add elements through Container() and Add(), drive
// them with Update, then compare sprites and render parameters with what segment_ reports.
class ContourElementStage : public posteffect::testing::EffectTest {
 protected:
  // The base set-up has to run first, because scene_ is used straight after it. A fatal assertion
  // in here keeps the test body from running, so the tests can use segment_ without checking it.
  void SetUp() override {
    EffectTest::SetUp();
    host_ = scene_->CreateNode(tamrixcore::CT_NODE);
    host_->CreateComponent(tamrixcore::CT_TRANSFORM);
    hostCamera_ =
        std::static_pointer_cast<tamrixcore::CameraComponent>(host_->CreateComponent(tamrixcore::CT_CAMERA));
    // This size is what the tests expect back as BGSIZE, and the factor by which sprite centres
    // are scaled.
    hostCamera_->FixedResolution({720, 1280});
    segment_ = std::static_pointer_cast<vision::SegmentComponent>(host_->CreateComponent(vision::CT_SEGMENT));
    ASSERT_TRUE(segment_);
    // The square covers pixels 16 to 47 on both axes, 32 a side, and stays clear of the mask
    // border.
    ASSERT_TRUE(segment_->SetMaskCoverage(kMask, kMask, SquareMask(16, 48)));
  }

  // Loads the container by its behaviour path and wakes it on the host. Node is set before Awake,
  // so the host is already known when Awake runs. The result is null when the load fails or gives
  // another type.
  std::shared_ptr<ContourBehaviors> Container() {
    auto made = std::dynamic_pointer_cast<ContourBehaviors>(core::LoadBehavior(kContourBehaviorPath));
    if (made) {
      made->rawset("Node", value::Value(host_));
      made->Awake();
    }
    return made;
  }
  // The script access functions take a value rather than a typed pointer. The wrapped value shares
  // the object, so writes through it reach the same container or element.
  static value::Value Self(const std::shared_ptr<value::Table>& t) { return value::Value(t); }
  // An element the editor adds to the container, given the settings by name.
  std::shared_ptr<ContourBehavior> Add(
      const std::shared_ptr<ContourBehaviors>& container,
      const std::vector<std::pair<std::string, value::Value>>& settings = {}) {
    // The settings are written before the element joins the list, so the first update already sees
    // them. A name that cannot be set is reported but does not stop the helper.
    auto element = container->NewElement();
    for (const auto& [name, v] : settings) EXPECT_TRUE(core::SetScriptValue(Self(element), name, v)) << name;
    value::TablePtr list = core::GetScriptValue(Self(container), "contourBehaviors").asTable();
    list->push(Self(element));
    // Writing the list back through the member means the new element arrives whether or not the
    // list read above was a copy.
    EXPECT_TRUE(core::SetScriptValue(Self(container), "contourBehaviors", value::Value(list)));
    return element;
  }
  // The number of contour points the segmentation gives now, with the settings of `element`.
  std::int64_t PointsFor(const ContourBehavior& element) {
    // Uses the offset of 5 that an update uses too: the default density 20 becomes 25 on the
    // segmentation. Calling this changes segment_->Density, so a test that checks that field must
    // do so after an update.
    segment_->Density = element.density + 5;
    const value::TablePtr list = segment_->GetContour(segment_->InitContour()).asTable();
    // The first entry holds the point count in its x. An empty list has no such entry, and reading
    // it would dereference null, hence the separate 0.
    return list->length() == 0
               ? 0
               : static_cast<std::int64_t>(list->rawget(value::Int(1)).as<maths::vector2>()->x);
  }
  // Flattens a uniform of one, two or four floats into a vector, so that one comparison checks
  // both its size and its values. A missing value or another type gives an empty vector; callers
  // that index the result rely on the type being right.
  static std::vector<float> Parameter(const tamrixcore::RenderComponent& render, const char* name) {
    const value::Value v = render.GetParameter(render::UniformSlot(name));
    if (const auto* x = v.as<maths::vector1>()) return {x->x};
    if (const auto* x = v.as<maths::vector2>()) return {x->x, x->y};
    if (const auto* x = v.as<maths::vector4>()) return {x->x, x->y, x->z, x->w};
    return {};
  }
  static std::vector<float> Parameter(const render::QuadNode& sprite, const char* name) {
    return Parameter(*sprite.render, name);
  }
  // Writes an opaque white RGBA picture and returns its path. The file name comes from the size
  // alone, so two sheets need different sizes to have different paths.
  std::string Sheet(int width, int height) {
    gpu::Image image;
    image.width = width;
    image.height = height;
    // The cast comes first so that the whole product is computed in size_t and not in int.
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 255);
    return WriteImage("sheet" + std::to_string(width) + "x" + std::to_string(height) + ".png", image);
  }

  tamrixcore::NodePtr host_;
  std::shared_ptr<tamrixcore::CameraComponent> hostCamera_;
  std::shared_ptr<vision::SegmentComponent> segment_;
  corelib::LogCapture log_;
};

// Checks the member order as well as the names and defaults, so moving a member fails here just as
// removing one does.
TEST_F(ContourElementStage, MembersInTheStoredOrderWithTheirDefaults) {
  auto container = Container();
  ASSERT_TRUE(container);
  std::vector<std::string> names;
  for (const core::MemberEntry& m : core::mpairs(Self(container)))
    if (const std::string* name = m.name.asString()) names.push_back(*name);
  // Guards the iterator arithmetic below. Only the tail of the list is compared, which leaves room
  // for members listed ahead of it.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"contour_num", "contourBehaviors"}));
  // Constructed directly and not through the container, so the defaults are seen before anything
  // numbers or activates the element.
  auto element = core::ConstructAs<ContourBehavior>(ContourBehavior::Class(glimmora::testing::Classes()));
  ASSERT_TRUE(element);
  names.clear();
  for (const core::MemberEntry& m : core::mpairs(Self(element)))
    if (const std::string* name = m.name.asString()) names.push_back(*name);
  const std::vector<std::string> expected = {"density",
                                             "dilatePoint",
                                             "featherRange",
                                             "lineContrast",
                                             "glowContrast",
                                             "enableInContour",
                                             "enableRandomColor",
                                             "enableFixDirection",
                                             "BlendColor",
                                             "LightColor",
                                             "node_uuid",
                                             "render_uuid",
                                             "textureX",
                                             "dilate",
                                             "step",
                                             "lightRange",
                                             "GlowIntense",
                                             "isActive",
                                             "Texture_contour_path",
                                             "Texture_paths",
                                             "FPS",
                                             "NumColms",
                                             "NumRows",
                                             "Blend_opacity",
                                             "Overlay_mode",
                                             "Texture_mode",
                                             "Material_mode",
                                             "ContourMaskType"};
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(expected.size()), names.end()),
            expected);
  struct Default {
    const char* member;
    double value;
  };
  // A member that is missing or not a number reads as -1, which matches none of the defaults
  // listed here.
  for (const Default& d : std::vector<Default>{{"density", 20},
                                               {"dilatePoint", 0},
                                               {"textureX", 1},
                                               {"dilate", 2},
                                               {"step", 0},
                                               {"Blend_opacity", 1},
                                               {"Overlay_mode", 1},
                                               {"Texture_mode", 1},
                                               {"Material_mode", 1},
                                               {"ContourMaskType", 1}})
    EXPECT_DOUBLE_EQ(core::GetScriptValue(Self(element), d.member).asNumber().value_or(-1), d.value)
        << d.member;
  EXPECT_EQ(*core::GetScriptValue(Self(element), "Texture_contour_path").asString(),
            ContourBehavior::kBlankTexture);
  EXPECT_EQ(*core::GetScriptValue(Self(element), "BlendColor").as<maths::Color>(), maths::Color(1, 0, 0, 0));
  EXPECT_TRUE(*core::GetScriptValue(Self(element), "enableInContour").asBoolean());
  EXPECT_FALSE(*core::GetScriptValue(Self(element), "isActive").asBoolean());
  const value::TablePtr fps = core::GetScriptValue(Self(element), "FPS").asTable();
  ASSERT_TRUE(fps);
  EXPECT_EQ(fps->length(), 1);
  EXPECT_EQ(fps->rawget(value::Int(1)).asNumber(), 30.0);
  fps->rawset(value::Int(1), value::Num(12));  // a copy: the element keeps its own
  EXPECT_EQ(element->FPS, std::vector<double>{30});
  // The editor's element access reaches the lists too.
  EXPECT_EQ(core::GetArrayValueByIndex(Self(element), "FPS", value::Int(1)).asNumber(), 30.0);
  // Unlike a change to the table read above, a write by index goes into the element's own list.
  core::SetArrayValueByIndex(Self(element), "NumColms", value::Int(1), value::Num(4));
  EXPECT_EQ(element->NumColms, std::vector<double>{4});
  EXPECT_EQ(element->ColorTextures().size(), 1u);
  EXPECT_TRUE(
      runtime::Current().Get<core::RttiManager>().Newinstance(value::Value("ContourBehavior1")).isTable());
}

// Texture elements use one render order per sprite and a Line element uses one in total. With 3
// and 5 points the orders would run 1 to 3 and 4 to 8; once the first element is a Line it takes
// 1, the second takes 2 to 6, and the last order is 6.
TEST_F(ContourElementStage, TextureElementsChainTheirOrdersAndALineElementTakesOne) {
  auto container = Container();
  auto first = Add(container, {{"density", value::Num(40)}});
  auto second = Add(container, {{"density", value::Num(20)}});
  const std::int64_t n1 = PointsFor(*first), n2 = PointsFor(*second);
  ASSERT_GT(n1, 0);
  // A lower density value gives more points. Different counts make sure that the second element's
  // offset really comes from the first element's count.
  ASSERT_GT(n2, n1);
  container->Update(0.033);
  EXPECT_EQ(container->LastOrder(), n1 + n2);
  ASSERT_EQ(static_cast<std::int64_t>(first->Sprites().size()), n1);
  for (std::int64_t i = 0; i < n1; ++i)
    EXPECT_EQ(first->Sprites()[static_cast<std::size_t>(i)]->render->GetRenderOrder(), i + 1);
  for (std::int64_t i = 0; i < n2; ++i)
    EXPECT_EQ(second->Sprites()[static_cast<std::size_t>(i)]->render->GetRenderOrder(), n1 + i + 1);

  // Mask type 2 selects the Line path. The sprites made by the earlier update still exist and must
  // be hidden, or both looks would be drawn.
  ASSERT_TRUE(core::SetScriptValue(Self(first), "ContourMaskType", value::Num(2)));
  container->Update(0.033);
  EXPECT_EQ(first->ContourRender()->GetRenderOrder(), 1);
  EXPECT_TRUE(first->ContourRender()->IsRenderProperty(tamrixcore::RP_SHOW));
  for (const auto& sprite : first->Sprites()) EXPECT_FALSE(sprite->isshow);
  EXPECT_EQ(second->Sprites()[0]->render->GetRenderOrder(), 2);
  EXPECT_EQ(container->LastOrder(), 1 + n2);
}

// Sprites are reused between frames. The pool does not shrink with the contour; the surplus is
// hidden, so going from 10 points to 4 leaves 10 sprites with 6 of them hidden.
TEST_F(ContourElementStage, ThePoolKeepsItsLargestSizeAndHidesWhatAFrameDoesNotUse) {
  auto container = Container();
  auto element = Add(container, {{"density", value::Num(10)}});
  const std::int64_t many = PointsFor(*element);
  container->Update(0.033);
  ASSERT_EQ(static_cast<std::int64_t>(element->Sprites().size()), many);
  // An 8 pixel square in place of the 32 pixel one shortens the outline, and with it the number of
  // points at the same density.
  ASSERT_TRUE(segment_->SetMaskCoverage(kMask, kMask, SquareMask(28, 36)));
  const std::int64_t few = PointsFor(*element);
  ASSERT_LT(few, many);
  container->Update(0.033);
  EXPECT_EQ(static_cast<std::int64_t>(element->Sprites().size()), many);
  std::int64_t hidden = 0;
  for (const auto& sprite : element->Sprites()) hidden += sprite->isshow ? 0 : 1;
  EXPECT_EQ(hidden, many - few);
  ASSERT_TRUE(segment_->SetMaskCoverage(kMask, kMask, SquareMask(0, 0)));
  container->Update(0.033);
  EXPECT_EQ(container->LastOrder(), 0) << "an empty contour returns the order it was given";
  for (const auto& sprite : element->Sprites()) EXPECT_FALSE(sprite->isshow);
}

// The settings mostly have different values, so that two swapped parameters would show up in the
// expectations.
TEST_F(ContourElementStage, TheLineStepsSendTheFeatherAndContourParameters) {
  auto container = Container();
  auto element = Add(container, {{"ContourMaskType", value::Num(2)},
                                 {"step", value::Num(10)},
                                 {"dilate", value::Num(2)},
                                 {"lightRange", value::Num(3)},
                                 {"featherRange", value::Num(4)},
                                 {"lineContrast", value::Num(1)},
                                 {"GlowIntense", value::Num(40)}});
  container->Update(0.033);
  const ContourFeatherRender* feather = element->FeatherRender();
  ASSERT_TRUE(feather);
  // The feather camera's sequence depends on the element's id, which keeps the cameras of several
  // elements apart: id 1 gives -601, id 2 gives -602.
  EXPECT_EQ(feather->Camera()->GetSequence(), -600 - element->ContourId());
  EXPECT_TRUE(feather->IsShown());
  // With step 10 and dilate 2 the two expand steps are 0.72 and 0.144, the same ratio of 5 to 1.
  EXPECT_NEAR(*feather->Post()->GetParameter("inexpendstep").asNumber(), 0.72, 1e-9);
  EXPECT_NEAR(*feather->Post()->GetParameter("outexpendstep").asNumber(), 0.144, 1e-9);
  // lightRange 3 and featherRange 4 arrive as glowstep and blurstep without scaling.
  EXPECT_EQ(*feather->Post()->GetParameter("glowstep").asNumber(), 3.0);
  EXPECT_EQ(*feather->Post()->GetParameter("blurstep").asNumber(), 4.0);
  EXPECT_EQ(*feather->Post()->GetParameter("smoothstep").asNumber(), 1.0);
  const tamrixcore::RenderComponent& r = *element->ContourRender();
  // Here the setting is scaled: a lineContrast of 1 reaches the render as 0.1.
  EXPECT_NEAR(Parameter(r, "LineContrast")[0], 0.1f, 1e-6);
  EXPECT_NEAR(Parameter(r, "GlowContrast")[0], 1.0f, 1e-6);
  EXPECT_EQ(Parameter(r, "GlowIntense"), std::vector<float>{40});
  EXPECT_EQ(Parameter(r, "BGSIZE"), (std::vector<float>{720, 1280}));
  EXPECT_EQ(Parameter(r, "BlendColor"), (std::vector<float>{1, 0, 0, 0}));
  // This links the two passes: the image the feather pass produces is the mask that the contour
  // render samples.
  EXPECT_EQ(r.GetParameter(render::UniformSlot("TEXTURE_MASK")).asHandleOf<tamrixcore::TextureEntity>(),
            feather->GetResultImage());
  // The element was left at its default density of 20, and the update adds 5.
  EXPECT_EQ(segment_->Density, 25.0);
  ASSERT_TRUE(core::SetScriptValue(Self(element), "step", value::Num(2)));  // dilate = step: no glow
  container->Update(0.033);
  // The GlowIntense setting is still 40; the 0 comes from step and dilate both being 2.
  EXPECT_EQ(Parameter(r, "GlowIntense"), std::vector<float>{0});
}

TEST_F(ContourElementStage, ANewContourTextureIsBoundOnceInTheNextLineUpdate) {
  auto container = Container();
  auto element = Add(container, {{"ContourMaskType", value::Num(2)}});
  // The first update handles the default texture, so the change seen below can only come from the
  // new path.
  container->Update(0.033);
  const std::string path = Sheet(8, 8);
  ASSERT_TRUE(core::SetScriptValue(Self(element), "Texture_contour_path", value::Value(path)));
  // Setting the path merely raises a flag. The new texture is bound by the next update, which
  // clears the flag again so that the work is not repeated.
  EXPECT_TRUE(element->ContourTextureChanged());
  container->Update(0.033);
  EXPECT_FALSE(element->ContourTextureChanged());
  const auto bound = element->ContourRender()
                         ->GetParameter(render::UniformSlot("TEXTURE_DIFFUSE"))
                         .asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->GetSize(), maths::vector2(8, 8));
}

// Dynamic mode: with FPS 30 and a 4 x 2 sheet at time 0.5 the cell is 15 mod 8 = 7, column 3 of
// row 1; the sprite is one cell of the 64 x 32 texture, times textureX.
TEST_F(ContourElementStage, SpriteSheetsPickTheirCellFromTheTime) {
  auto container = Container();
  auto element = Add(container, {{"Texture_mode", value::Num(2)}, {"textureX", value::Num(1.5)}});
  // The sheet settings are lists indexed from 1, with paths, columns and rows for the same texture
  // at the same index.
  value::TablePtr paths = value::Table::Make();
  paths->rawset(value::Int(1), value::Value(Sheet(64, 32)));
  value::TablePtr columns = value::Table::Make(), rows = value::Table::Make();
  columns->rawset(value::Int(1), value::Num(4));
  rows->rawset(value::Int(1), value::Num(2));
  ASSERT_TRUE(core::SetScriptValue(Self(element), "Texture_paths", value::Value(paths)));
  ASSERT_TRUE(core::SetScriptValue(Self(element), "NumColms", value::Value(columns)));
  ASSERT_TRUE(core::SetScriptValue(Self(element), "NumRows", value::Value(rows)));
  // The update adds its delta before picking the cell, so starting at 0.45 and passing 0.05 gives
  // the 0.5 that the expected cell is worked out from.
  element->SetTime(0.5 - 0.05);
  container->Update(0.05);
  EXPECT_NEAR(element->Time(), 0.5, 1e-12);
  EXPECT_EQ(element->FrameX(), 3);
  EXPECT_EQ(element->FrameY(), 1);
  ASSERT_FALSE(element->Sprites().empty());
  const render::QuadNode& sprite = *element->Sprites()[0];
  EXPECT_EQ(Parameter(sprite, "INFRAME"), (std::vector<float>{3, 1}));
  // The size of one cell as a fraction of the sheet: 1/4 of the width and 1/2 of the height.
  EXPECT_EQ(Parameter(sprite, "IMAGE_INFO"), (std::vector<float>{0.25f, 0.5f}));
  // 64 / 4 and 32 / 2 both give 16 pixels, which textureX 1.5 turns into 24.
  EXPECT_EQ(Parameter(sprite, "TEXTURESIZE"), (std::vector<float>{16 * 1.5f, 16 * 1.5f}));
  // The delta is capped at 0.1, so the clock goes from 0.5 to 0.6 and not to 1.0. A stall
  // therefore cannot make the animation jump far ahead.
  container->Update(0.5);
  EXPECT_NEAR(element->Time(), 0.6, 1e-12) << "a long frame counts as 0.1 s";

  // Leaving dynamic mode resets the grid to 1 x 1 on the next update, so the whole picture is one
  // cell: 64 * 1.5 = 96 and 32 * 1.5 = 48. The sprite reference taken earlier still holds because
  // the pool keeps its sprites.
  ASSERT_TRUE(core::SetScriptValue(Self(element), "Texture_mode", value::Num(1)));
  container->Update(0.033);
  EXPECT_EQ(element->NumColms, std::vector<double>{1});
  EXPECT_EQ(element->NumRows, std::vector<double>{1});
  EXPECT_EQ(Parameter(sprite, "IMAGE_INFO"), (std::vector<float>{1, 1}));
  EXPECT_EQ(Parameter(sprite, "TEXTURESIZE"), (std::vector<float>{96, 48}));
}

// The points of the segmentation, in mask pixels, land on the camera picture scaled by its size;
// a fixed direction turns none of them.
TEST_F(ContourElementStage, SpritesSitOnTheContourPointsScaledToThePicture) {
  auto container = Container();
  auto element = Add(container, {{"enableFixDirection", value::Bool(true)}});
  container->Update(0.033);
  // Same density as the update used, 20 + 5, so the list read here has the same points in the same
  // order as the sprites.
  segment_->Density = 25;
  const value::TablePtr list = segment_->GetContour(segment_->InitContour()).asTable();
  ASSERT_FALSE(element->Sprites().empty());
  for (std::size_t i = 0; i < element->Sprites().size(); ++i) {
    // The centre for sprite i is at entry 3 * (i + 1): entry 3 for the first sprite, 6 for the
    // second.
    const maths::vector2 centre =
        *list->rawget(value::Int(3 * static_cast<std::int64_t>(i + 1))).as<maths::vector2>();
    const std::vector<float> at = Parameter(*element->Sprites()[i], "CENTER");
    // Stops before at[0] and at[1] are read from an empty vector when CENTER is missing.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], centre.x / kMask * 720, 1e-3);
    EXPECT_NEAR(at[1], centre.y / kMask * 1280, 1e-3);
    // With enableFixDirection set, the same upright gradient is expected for all sprites, whatever
    // the slope of the outline at their point.
    EXPECT_EQ(Parameter(*element->Sprites()[i], "GRAD"), (std::vector<float>{0, 1}));
    EXPECT_EQ(Parameter(*element->Sprites()[i], "BGSIZE"), (std::vector<float>{720, 1280}));
  }
}

TEST_F(ContourElementStage, OnlyChangedTexturePathsAreLoadedAgain) {
  auto container = Container();
  auto element = Add(container);
  // Three sizes give three different paths, and let a texture be recognised by its size
  // afterwards.
  const std::vector<std::string> three = {Sheet(4, 4), Sheet(8, 8), Sheet(16, 16)};
  value::TablePtr paths = value::Table::Make();
  for (std::size_t i = 0; i < three.size(); ++i)
    paths->rawset(value::Int(static_cast<std::int64_t>(i) + 1), value::Value(three[i]));
  ASSERT_TRUE(core::SetScriptValue(Self(element), "Texture_paths", value::Value(paths)));
  container->Update(0.033);
  // TextureLoads is a running total: 3 for the first set, then 4 after one path changes. Reloading
  // the whole list would make it 6.
  EXPECT_EQ(element->TextureLoads(), 3);
  EXPECT_EQ(element->PreTexturePaths(), three);
  EXPECT_EQ(segment_->ColorNum, 3);
  // Holding the pointer keeps the texture alive, so a reloaded one could not turn up at the same
  // address and pass the comparison below.
  const tamrixcore::TexturePtr kept = element->ColorTextures()[0];
  // The size must be a new one, as an existing size would give back a path already in use.
  paths->rawset(value::Int(2), value::Value(Sheet(2, 2)));
  ASSERT_TRUE(core::SetScriptValue(Self(element), "Texture_paths", value::Value(paths)));
  container->Update(0.033);
  EXPECT_EQ(element->TextureLoads(), 4);
  EXPECT_EQ(element->ColorTextures()[0], kept);
  EXPECT_EQ(element->ColorTextures()[1]->GetSize(), maths::vector2(2, 2));
}

TEST_F(ContourElementStage, EditorAddedElementsAreNumberedAndKeepTheIdsOfWhatTheyMade) {
  auto container = Container();
  auto first = Add(container);
  auto second = Add(container);
  EXPECT_EQ(container->contour_num, 2);
  ASSERT_TRUE(first->ContourNode() && second->ContourNode());
  // Names count from 1 in the order of adding, in step with contour_num.
  EXPECT_EQ(first->ContourNode()->GetName(), "contour1");
  EXPECT_EQ(second->ContourNode()->GetName(), "contour2");
  EXPECT_EQ(first->ContourNode()->GetParent(), host_);
  // The render stays hidden when it is made; it is the Line update that shows it.
  EXPECT_FALSE(first->ContourRender()->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_FALSE(first->ContourRender()->IsRenderProperty(tamrixcore::RP_CULL));
  // The element stores the static ids of its node and render. They are what lets it make both
  // again under the same identity after a deactivation.
  EXPECT_EQ(first->GetNodeUuid(), first->ContourNode()->GetStaticID());
  EXPECT_EQ(first->GetRenderUuid(), first->ContourRender()->GetStaticID());
  // Two triangles over four vertices, sharing the edge from 1 to 2, form the quad.
  EXPECT_EQ(first->ContourRender()->GetIndexStream()->Indices(),
            (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(first->ContourRender()->GetVertexStream()->GetVertexCount(), 4u);
  EXPECT_FALSE(first->Initialized());
  container->Update(0.033);
  EXPECT_TRUE(first->Initialized()) << "the first update initialises once the ids are there";
}

TEST_F(ContourElementStage, DeactivatingDeletesTheContourNodeAndActivatingMakesItWithTheStoredIds) {
  auto container = Container();
  auto element = Add(container, {{"ContourMaskType", value::Num(2)}});
  container->Update(0.033);
  // The ids are copied while the node exists, to compare with what is made later.
  const std::string nodeId = element->GetNodeUuid(), renderId = element->GetRenderUuid();
  ASSERT_TRUE(core::SetScriptValue(Self(element), "isActive", value::Bool(false)));
  EXPECT_FALSE(element->ContourNode());
  // Asking the scene as well shows that the node itself is gone and not just the element's pointer
  // to it.
  EXPECT_FALSE(scene_->GetNode(nodeId));
  // An update in the inactive state comes between the two switches, so activation is tested after
  // a frame has passed without the node.
  container->Update(0.033);
  ASSERT_TRUE(core::SetScriptValue(Self(element), "isActive", value::Bool(true)));
  ASSERT_TRUE(element->ContourNode());
  EXPECT_EQ(element->ContourNode()->GetName(), "contour1");
  EXPECT_EQ(element->ContourNode()->GetStaticID(), nodeId);
  EXPECT_EQ(element->ContourRender()->GetStaticID(), renderId);
  EXPECT_EQ(element->GetNodeUuid(), nodeId);
  // Since the id is unchanged, a lookup by the old id finds the new node.
  EXPECT_EQ(scene_->GetNode(nodeId), element->ContourNode());
}

// What a scene read gives an element before its container wakes it: the flag only; and an element
// without its ids draws nothing and keeps the running order.
TEST_F(ContourElementStage, ElementsThatAreNotSetUpDrawNothing) {
  auto read = core::ConstructAs<ContourBehavior>(ContourBehavior::Class(glimmora::testing::Classes()));
  ASSERT_TRUE(core::SetScriptValue(Self(read), "isActive", value::Bool(true)));
  EXPECT_TRUE(read->GetActive());
  EXPECT_FALSE(read->ContourNode());
  // The third argument is the running render order. Returning it unchanged lets the next element
  // in the chain start where this one would have.
  EXPECT_EQ(read->OnUpdate(host_, 1, 5, 0.033), 5);
  EXPECT_FALSE(read->Initialized());
  // Ids that are present but match nothing in the scene must end the same way as absent ones:
  // order 5 in, order 5 out.
  read->SetNodeUuid("no such node");
  read->SetRenderUuid("no such render");
  EXPECT_EQ(read->OnUpdate(host_, 1, 5, 0.033), 5);
}

TEST_F(ContourElementStage, PointsWithoutAUsableSheetAreSkippedAndLogged) {
  auto container = Container();
  // The control element: dynamic mode with a valid sheet, in the same container as the broken
  // ones.
  auto element = Add(container, {{"Texture_mode", value::Num(2)}});
  for (const char* member : {"NumColms", "FPS"}) {
    SCOPED_TRACE(member);
    // A new element per member keeps the two cases apart, since a zero in either list alone must
    // be enough to skip the points. The cell is a frame number taken modulo columns times rows, so
    // zero columns leave nothing to divide by.
    auto fresh = Add(container, {{"Texture_mode", value::Num(2)}});
    value::TablePtr bad = value::Table::Make();
    bad->rawset(value::Int(1), value::Num(0));
    ASSERT_TRUE(core::SetScriptValue(Self(fresh), member, value::Value(bad)));
    container->Update(0.033);
    for (const auto& sprite : fresh->Sprites()) EXPECT_FALSE(sprite->isshow);
    EXPECT_TRUE(log_.Contains("has no positive FPS, NumColms and NumRows"));
  }
  // Elements with a bad sheet must not stop the others in the container from drawing.
  for (const auto& sprite : element->Sprites()) EXPECT_TRUE(sprite->isshow);
}

TEST_F(ContourElementStage, AHostWithoutACameraUpdatesNoElement) {
  auto container = Container();
  auto element = Add(container);
  // The camera is removed after the element was added, so the element is fully made and only the
  // updates find no camera.
  host_->DeleteComponent(tamrixcore::CT_CAMERA);
  container->Update(0.033);
  container->Update(0.033);
  EXPECT_TRUE(element->Sprites().empty());
  // Even the clock stands still, so the skip happens before the element's time is advanced.
  EXPECT_EQ(element->Time(), 0.0);
  EXPECT_FALSE(element->ContourRender()->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(ContourElementStage, DestroyingReleasesSpritesContourNodeAndFeather) {
  auto container = Container();
  auto element = Add(container);
  container->Update(0.033);
  // Destroy removes the node, so its id has to be read beforehand for the scene lookup.
  const std::string nodeId = element->GetNodeUuid();
  ASSERT_FALSE(element->Sprites().empty());
  container->Destroy();
  EXPECT_TRUE(element->Sprites().empty());
  EXPECT_FALSE(element->ContourNode());
  EXPECT_FALSE(scene_->GetNode(nodeId));
  EXPECT_FALSE(element->FeatherRender());
  // The element also goes back to its uninitialised state, in line with the sprites, node and
  // feather pass being gone.
  EXPECT_FALSE(element->Initialized());
}

}  // namespace
}  // namespace glimmora::filter
