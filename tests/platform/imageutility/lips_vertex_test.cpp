// The mouth-mesh vertices follow the faces' points: a mesh of three face blocks on a render, the
// landmarks of known places (landmark n of face f at (1000 f + n, 500 f + 2 n), frame 4000 x 2000).
#include <gtest/gtest.h>

#include <vector>

#include "platform/corelib/log.h"
#include "platform/imageutility/image_utility.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"

namespace glimmora::imageutility {
namespace {

// Scales frame pixels to a span of 2: x 4000 gives 4000 x 0.0005 = 2, which Relative then shifts
// to run from -1 to 1.
const maths::vector2 kScale(2.0f / 4000.0f, 2.0f / 2000.0f);

// The face and the number both show in the result, so a vertex that follows the wrong landmark or
// the wrong face fails the comparison. Landmark 84 of face 1 is (1084, 668).
maths::vector2 Landmark(int face, int n) {
  return {1000.0f * face + n, 500.0f * face + 2.0f * n};
}
// Laid out with other offsets and another slope than Landmark, so that within a face no extra
// point equals a landmark and a vertex reading the wrong list is noticed.
maths::vector2 Extra(int face, int n) {
  return {1000.0f * face + 300.0f + n, 500.0f * face + 100.0f + n};
}

// Face after face in one flat list: landmark n of face f stands at index f x kLandmarks + n.
// Extras below keeps the same order with kExtraLandmarks.
std::vector<maths::vector2> Landmarks(int faces) {
  std::vector<maths::vector2> points;
  for (int f = 0; f < faces; ++f)
    for (int n = 0; n < kLandmarks; ++n) points.push_back(Landmark(f, n));
  return points;
}
std::vector<maths::vector2> Extras(int faces) {
  std::vector<maths::vector2> points;
  for (int f = 0; f < faces; ++f)
    for (int n = 0; n < kExtraLandmarks; ++n) points.push_back(Extra(f, n));
  return points;
}

// The position expected for a frame point. The y axis is turned over, as frame y grows downwards:
// y 0 gives 1 and y 2000 gives -1. Point (1084, 668) becomes (-0.458, 0.332, 0, 1).
maths::vector4 Relative(const maths::vector2& p) {
  return {p.x * kScale.x - 1.0f, 1.0f - p.y * kScale.y, 0.0f, 1.0f};
}

// Every position starts as four zeros, w included, while a vertex that follows a point gets w 1. A
// zero vector therefore marks a vertex without a face, even if its x and y would happen to be 0.
class LipsVertexTest : public ::testing::Test {
 protected:
  // A render whose stream holds `count` vertices of texture coordinates 0 and 1 and positions.
  void MakeMesh(std::size_t count) {
    scene = tamrixcore::Scene::Make("lips");
    render = std::static_pointer_cast<tamrixcore::RenderComponent>(
        scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(tamrixcore::CT_RENDER));
    auto stream = std::make_shared<tamrixcore::VertexStream>();
    stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE1, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
    for (std::size_t v = 0; v < count; ++v) {
      stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{0.25f, 0.5f});
      stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE1, std::vector<float>{0.0f, 0.0f});
      stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f});
    }
    render->ChangeVertexBuffer(stream);
  }
  // Four floats a vertex, so vertex v starts at 4 v. Neither the stream nor the index is checked:
  // call it only after MakeMesh and with v below its count.
  maths::vector4 Position(std::size_t v) const {
    const auto* p = render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
    return {p->data[4 * v], p->data[4 * v + 1], p->data[4 * v + 2], p->data[4 * v + 3]};
  }
  tamrixcore::ScenePtr scene;
  std::shared_ptr<tamrixcore::RenderComponent> render;
};

// Which landmark (from 0) each desktop vertex follows, written out from the layout.
std::vector<int> DesktopLandmarks() {
  // 20 + 21 + 5 + 2 = 48 entries, in vertex order: vertex 0 follows landmark 84, vertex 20
  // landmark 6, vertex 41 landmark 47 and vertex 46 landmark 82.
  std::vector<int> l;
  for (int n = 84; n <= 103; ++n) l.push_back(n);
  for (int n = 6; n <= 26; ++n) l.push_back(n);
  for (int n = 47; n <= 51; ++n) l.push_back(n);
  l.push_back(82);
  l.push_back(83);
  return l;
}

TEST_F(LipsVertexTest, DesktopBlocksFollowTheirFacesLandmarks) {
  MakeMesh(3 * kDesktopBlock);
  ASSERT_TRUE(ImageUtility::LipsVertex(*render, Landmarks(2), kScale));
  const std::vector<int> sources = DesktopLandmarks();
  // Has to stop the test on a mismatch, because the loop below indexes the list by every vertex of
  // a block.
  ASSERT_EQ(sources.size(), static_cast<std::size_t>(kDesktopBlock));
  for (int f = 0; f < 2; ++f)
    for (int v = 0; v < kDesktopBlock; ++v)
      EXPECT_EQ(Position(f * kDesktopBlock + v), Relative(Landmark(f, sources[v]))) << f << ", " << v;
  for (int v = 0; v < kDesktopBlock; ++v)
    EXPECT_EQ(Position(2 * kDesktopBlock + v), maths::vector4(0.0f)) << "face 3 is absent: " << v;
  // The texture coordinates stay.
  const auto* uv = render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  // Two floats a vertex, so this is the first coordinate of vertex 100. With 48 vertices a block
  // it is vertex 4 of the absent face's block, whose positions are zero but whose texture
  // coordinates must survive.
  EXPECT_EQ(uv->data[2 * 100], 0.25f);
}

TEST_F(LipsVertexTest, PhoneBlocksTakeTheLipLinesFromTheExtraLandmarks) {
  MakeMesh(3 * kPhoneBlock);
  std::vector<maths::vector2> extra = Extras(3);
  // Face 3 has landmarks but its extra ones are not detected.
  for (int n = 0; n < kExtraLandmarks; ++n) extra[2 * kExtraLandmarks + n] = {-1.0f, -1.0f};
  ASSERT_TRUE(ImageUtility::LipsVertexPhone(*render, Landmarks(3), extra, kScale));
  const std::vector<int> around = DesktopLandmarks();
  for (int f = 0; f < 2; ++f) {
    // The first 64 vertices take extra landmarks 70 to 133 in order.
    for (int v = 0; v < 64; ++v)
      EXPECT_EQ(Position(f * kPhoneBlock + v), Relative(Extra(f, 70 + v))) << f << ", " << v;
    // The rest follow the desktop list from entry 20 on, leaving out landmarks 84 to 103: vertex
    // 64 takes entry 20, which is landmark 6.
    for (int v = 64; v < kPhoneBlock; ++v)
      EXPECT_EQ(Position(f * kPhoneBlock + v), Relative(Landmark(f, around[v - 64 + 20]))) << f << ", " << v;
  }
  // One undetected set of extra points blanks the whole block, including the vertices that would
  // have followed ordinary landmarks.
  for (int v = 0; v < kPhoneBlock; ++v) EXPECT_EQ(Position(2 * kPhoneBlock + v), maths::vector4(0.0f)) << v;
}

TEST_F(LipsVertexTest, MeshesThatAreNotWholeBlocksAreRefused) {
  std::vector<std::string> errors;
  auto& log = runtime::Current().Get<corelib::ILogSystem>();
  const corelib::LogSink previous = log.SetSink([&](corelib::LogLevel level, std::string_view text) {
    if (level == corelib::LogLevel::Error) errors.emplace_back(text);
  });
  MakeMesh(100);
  EXPECT_FALSE(ImageUtility::LipsVertex(*render, Landmarks(1), kScale));
  EXPECT_FALSE(ImageUtility::LipsVertexPhone(*render, Landmarks(1), Extras(1), kScale));
  // A refused mesh is left as it was; no leading whole block is filled before the refusal.
  EXPECT_EQ(Position(0), maths::vector4(0.0f));
  // Zero is a multiple of every block size, so an empty mesh needs its own refusal.
  MakeMesh(0);
  EXPECT_FALSE(ImageUtility::LipsVertex(*render, Landmarks(1), kScale));
  render->ChangeVertexBuffer(nullptr);
  EXPECT_FALSE(ImageUtility::LipsVertex(*render, Landmarks(1), kScale));
  EXPECT_EQ(errors.size(), 4u);
  // The sink holds a reference to the local errors, so the previous one must be back before this
  // function returns.
  log.SetSink(previous);
}

}  // namespace
}  // namespace glimmora::imageutility
