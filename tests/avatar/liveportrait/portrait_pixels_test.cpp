// The portrait and wrinkle renderers drawn on the headless device. Every expected position comes
// from the photo projection's rows, (2/w, 0, 0, 0), (0, 2/h, 0, 0), (0, 0, -2/2000, 0), (-1, -1, 0, 1):
// photo pixel (x, y) lands on the clip point (2x/w - 1, 2y/h - 1), so on a W x H target at the pixel
// (x W / w, y H / h) counted in texture rows (row 0 the one drawn at clip y = -1). The wrinkle passes
// draw the morph mesh with the reference coordinates as texture coordinates, so a marker drawn at a
// point's reference coordinate lands on the photo's landmark of that point.
#include <gtest/gtest.h>

#include <tuple>

#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_render.h"
#include "avatar/liveportrait/wrinkle_renderer.h"
#include "mouth_models.h"
#include "portrait_fixture.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::liveportrait {
namespace {

using testing::CentreOf;
using testing::Marker;
using testing::Rgb;

constexpr Rgb kSkin{200, 150, 120};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};
const PortraitAnchors kAnchors{};

class PortraitPixels : public testing::DrawingStage {
 protected:
  gpu::Image DrawPhoto(int photoWidth, int photoHeight, const std::vector<Marker>& markers,
                       maths::vector2 target) {
    portraitRender render(rt_);
    render.SetFboSize(target);
    const testing::SquareMesh mesh =
        testing::Square(static_cast<float>(photoWidth), static_cast<float>(photoHeight));
    EXPECT_TRUE(render.SetParams(testing::Photo(photoWidth, photoHeight, kSkin, markers), mesh.points,
                                 mesh.texCoords, mesh.flags, kAnchors, mesh.triangles));
    render.Update(0, mesh.points, kAnchors, maths::Matrix44(1.0f));
    DrawFrame();
    gpu::Image image = Read(render.GetPortraitTex());
    render.Clear();
    return image;
  }
};

TEST_F(PortraitPixels, ThePhotoFillsTheTargetAndItsMarkersLandWhereTheProjectionPutsThem) {
  const std::vector<Marker> markers = {{180, 240, kRed, 24}, {540, 720, kBlue, 24}, {600, 120, kGreen, 24}};
  struct Case {
    maths::vector2 target;
  } cases[] = {{{480, 640}}, {{300, 500}}, {{640, 360}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target.x) + " x " + std::to_string(c.target.y));
    const gpu::Image image = DrawPhoto(720, 960, markers, c.target);
    ASSERT_EQ(image.width, static_cast<int>(c.target.x));
    ASSERT_EQ(image.height, static_cast<int>(c.target.y));
    for (const Marker& m : markers) {
      const maths::vector2 found = CentreOf(image, m.colour);
      EXPECT_NEAR(found.x, m.x * c.target.x / 720, 1.0) << "marker at " << m.x << ", " << m.y;
      EXPECT_NEAR(found.y, m.y * c.target.y / 960, 1.0) << "marker at " << m.x << ", " << m.y;
    }
    // No pixel of the target is left at the clear colour: the photo fills it, corners included.
    for (int y : {0, image.height / 2, image.height - 1})
      for (int x : {0, image.width / 2, image.width - 1}) {
        const std::uint8_t* p = image.at(x, y);
        EXPECT_FALSE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "clear colour at " << x << ", " << y;
      }
    const std::uint8_t* corner = image.at(0, 0);
    EXPECT_NEAR(corner[0], kSkin.r, 2);
    EXPECT_NEAR(corner[1], kSkin.g, 2);
    EXPECT_NEAR(corner[2], kSkin.b, 2);
  }
}

// The model-view moves the flagged vertices only: a face square flagged 1 inside two unflagged
// squares, joined by rings. A translation by (dx, dy) photo pixels moves the face's marker by
// (dx W / w, dy H / h); a marker in the outer band, whose triangles have no flagged vertex, stays.
TEST_F(PortraitPixels, TheModelViewMovesOnlyTheFlaggedVertices) {
  const int w = 400, h = 400;
  portraitRender render(rt_);
  render.SetFboSize({200, 200});
  std::vector<maths::vector3> points;
  std::vector<float> flags;
  for (const auto& [from, to, flag] :
       {std::tuple{0.0f, 400.0f, 0.0f}, {60.0f, 340.0f, 0.0f}, {120.0f, 280.0f, 1.0f}}) {
    points.insert(points.end(), {{from, from, 0}, {to, from, 0}, {to, to, 0}, {from, to, 0}});
    flags.insert(flags.end(), 4, flag);
  }
  std::vector<maths::vector2> coords;
  for (const auto& p : points) coords.emplace_back(p.x / w, p.y / h);
  std::vector<std::uint32_t> triangles = {8, 9, 10, 8, 10, 11};
  for (std::uint32_t outer : {0u, 4u})  // the ring from square `outer` to the next one in
    for (std::uint32_t k = 0; k < 4; ++k) {
      const std::uint32_t a = outer + k, b = outer + (k + 1) % 4, c = a + 4, d = b + 4;
      triangles.insert(triangles.end(), {a, b, d, a, d, c});
    }
  const std::vector<Marker> markers = {{200, 200, kRed, 20}, {30, 30, kBlue, 20}};
  ASSERT_TRUE(
      render.SetParams(testing::Photo(w, h, kSkin, markers), points, coords, flags, kAnchors, triangles));
  render.Update(0, points, kAnchors, glm::translate(maths::Matrix44(1.0f), {30, -20, 0}));
  DrawFrame();
  const gpu::Image image = Read(render.GetPortraitTex());
  const maths::vector2 face = CentreOf(image, kRed), band = CentreOf(image, kBlue);
  EXPECT_NEAR(face.x, (200 + 30) * 200.0 / w, 1.0);
  EXPECT_NEAR(face.y, (200 - 20) * 200.0 / h, 1.0);
  EXPECT_NEAR(band.x, 30 * 200.0 / w, 1.0);
  EXPECT_NEAR(band.y, 30 * 200.0 / h, 1.0);
  render.Clear();
}

// The teeth drawn in the portrait pass: a dark 400 x 400 photo on a 200 x 200 target, the mouth at
// rest between (200, 210) and (200, 190), scale 2, the lower point moved down by 20. By the rig's
// placement (docs/platform.md) a mesh point p lands at m + d + 2 (p - c), m = (200, 200, 0) the middle
// of the mouth, d the jaw's displacement, c = (0, 0.5, 2.5) the teeth centre: the lower teeth's front
// over photo y 169..179, the upper teeth's over 199..211, the tongue behind the face (z < 0). The
// front faces face the viewer, so their colour is the mouth shader's light for n = (0, 0, 1).
TEST_F(PortraitPixels, TheTeethShowWhereTheRigPlacesThemAndTheTongueBehindTheFace) {
  glimmora::testing::TempDir dir;
  ASSERT_TRUE(testing::WriteBoxModel(dir / "lower", {{-10, -5, 0}, {10, 0, 4}}));
  ASSERT_TRUE(testing::WriteBoxModel(dir / "upper", {{-9, 0, 1}, {9, 6, 5}}));
  ASSERT_TRUE(testing::WriteBoxModel(dir / "tongue", {{-4, -3, -6}, {4, 1, 2}}));
  constexpr Rgb kDark{20, 20, 20};
  portraitRender render(rt_);
  render.SetFboSize({200, 200});
  const testing::SquareMesh mesh = testing::Square(400, 400);
  ASSERT_TRUE(render.SetParams(testing::Photo(400, 400, kDark, {}), mesh.points, mesh.texCoords, mesh.flags,
                               kAnchors, mesh.triangles));
  render.Update(0, mesh.points, kAnchors, maths::Matrix44(1.0f));
  mouthrig mouth(rt_);
  mouth.Initialize(dir / "lower", dir / "upper", dir / "tongue");
  mouth.SetRestPose({200, 210, 0}, {200, 190, 0});
  mouth.SetScale(2);
  mouth.SetShaderParams(400, 400);
  mouth.Update({200, 210, 0}, {200, 170, 0}, maths::Matrix44(1.0f));
  DrawFrame();
  const gpu::Image image = Read(render.GetPortraitTex());
  // The light of a face turned to the viewer: ambient + diffuse (n . l) + specular (n . h)^1.
  const maths::vector3 l = glm::normalize(maths::vector3(0.3f, 0.3f, 1.0f));
  const maths::vector3 half = glm::normalize(l + maths::vector3(0, 0, 1));
  const double lit = 0.06 + 0.4 * l.z + 0.5 * half.z;
  const auto at = [&](double photoX, double photoY) {
    const int x = static_cast<int>(photoX / 2), row = static_cast<int>(photoY / 2);
    return image.at(x, image.height - 1 - row);
  };
  const struct {
    const char* what;
    double x, y, value;
  } cases[] = {{"lower teeth", 200, 174, lit * 255},
               {"upper teeth", 200, 205, lit * 255},
               {"between the jaws", 200, 189, 20},
               {"tongue, behind the face", 200, 182, 20},
               {"left of the teeth", 170, 174, 20},
               {"right of the upper teeth", 226, 205, 20},
               {"the lower teeth's left edge", 184, 174, lit * 255}};
  for (const auto& c : cases)
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(at(c.x, c.y)[channel], c.value, 6) << c.what << " channel " << channel;
  mouth.Clear();
  render.Clear();
}

class WrinklePixels : public testing::DrawingStage {};

// The template face as the reference (its points over its own image, the wrinkle coordinate file's
// form) and a photo of 500 x 800 whose face is that face scaled to the photo's width and drawn
// together by 0.85 about (250, 420). Markers on the wrinkle map at the reference coordinates of a
// few points land on the photo's landmarks of those points.
TEST_F(WrinklePixels, AMarkerAtAReferenceCoordinateLandsOnThePhotosLandmark) {
  const testing::TemplateFace face = testing::ReadTemplateFace();
  ASSERT_EQ(face.points.size(), 169u);
  std::vector<maths::vector2> coords;
  for (const maths::vector2& p : face.points) coords.push_back(p / face.size);
  const maths::vector2 photo(500, 800), centre(250, 420);
  std::vector<maths::vector2> landmarks;
  std::vector<float> faceNumbers, foreheadNumbers;
  for (int i = 0; i < 129; ++i) {
    const maths::vector2 scaled(face.points[i].x * photo.x / face.size.x,
                                face.points[i].y * photo.y / face.size.y);
    const maths::vector2 p = centre + (scaled - centre) * 0.85f;
    landmarks.push_back(p);
    (i < 106 ? faceNumbers : foreheadNumbers)
        .insert((i < 106 ? faceNumbers : foreheadNumbers).end(), {p.x, p.y});
  }
  const int mapWidth = 325, mapHeight = 400;  // the reference image at half its size
  const struct {
    int point;
    Rgb colour;
  } cases[] = {{46, kRed}, {52, kBlue}, {116, kGreen}};
  std::vector<Marker> markers;
  for (const auto& c : cases)
    markers.push_back({coords[c.point].x * mapWidth, coords[c.point].y * mapHeight, c.colour, 6});
  const tamrixcore::TexturePtr map = testing::Picture(mapWidth, mapHeight, {128, 128, 128}, markers);
  const tamrixcore::TexturePtr forehead = testing::Picture(8, 8, {255, 255, 255}, {});
  WrinkleRenderer wrinkle(rt_, coords, {map, forehead, forehead, forehead});
  wrinkle.SetRenderSequence(-3000);
  EXPECT_EQ(wrinkle.GetWrinkleTex(2), forehead) << "before a warp: the mask itself";
  wrinkle.WarpImage(photo, faceNumbers, foreheadNumbers);
  ASSERT_NE(wrinkle.GetWrinkleTex(2), forehead) << "after a warp: its warped copy";
  DrawFrame();
  const gpu::Image image = Read(wrinkle.GetWrinkleTex(1));
  ASSERT_EQ(image.width, 500);
  ASSERT_EQ(image.height, 800);
  for (const auto& c : cases) {
    const maths::vector2 found = CentreOf(image, c.colour, 60);
    EXPECT_NEAR(found.x, landmarks[c.point].x, 2.0) << "point " << c.point;
    EXPECT_NEAR(found.y, landmarks[c.point].y, 2.0) << "point " << c.point;
  }
  // The warped forehead mask covers the photo: the mesh reaches its frame.
  const gpu::Image mask = Read(wrinkle.GetWrinkleTex(2));
  for (int y : {0, 400, 799})
    for (int x : {0, 250, 499}) EXPECT_GT(mask.at(x, y)[0], 240) << x << ", " << y;
  wrinkle.Clear();
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
