// Keypoint-rectangle files as both template features read them: the file name's reference size and
// id, the line of eight numbers, and the frame record's clip-space corners and grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "templates/keypoints/keypoint_file_name.h"
#include "templates/keypoints/keypoint_line.h"
#include "templates/keypoints/squareinfo.h"

namespace glimmora::templates::keypoints {
namespace {

// Follows keypoint data from its text to the grid that is drawn: the file name gives a reference
// size and id, a line gives eight numbers, and squareinfo turns such numbers into clip-space
// corners and a grid of points with texture coordinates. The tests are independent and build their
// own input, so the stages are not chained here. Pixel y runs downwards while clip-space y runs
// upwards, and the expected values carry that flip.
TEST(KeypointFileNames, GiveTheSizeAndIdOrTheNameError) {
  struct Case {
    const char* path;
    bool error;
    // An empty optional marks a piece that is missing or no number. Pieces keep their places:
    // "720_x_2" has no height, yet 2 is still the id and not moved up. The error flag can
    // therefore stand beside usable values.
    std::optional<double> width, height, id;
  } cases[] = {
      {"pkg/rects/720_1280_2.txt", false, 720, 1280, 2},
      {"720_1280_2", false, 720, 1280, 2},                    // no extension: read whole
      {"a.b/720_1280_2.k1", false, 720, 1280, 2},             // an extension of letters and digits
      {"pkg/720_1280.txt", true, 720, 1280, std::nullopt},    // two numbers
      {"pkg/720_1280_2_9.txt", true, 720, 1280, 2},           // four: the first three kept
      {"pkg/720_x_2.txt", true, 720, std::nullopt, 2},        // a piece that is no number
      {"pkg/720_1280_2.t-t", true, 720, 1280, std::nullopt},  // "2.t-t" is no number
      {"pkg/rect.txt", true, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const KeypointFileName name = ReadKeypointFileName(c.path);
    EXPECT_EQ(name.error, c.error);
    EXPECT_EQ(name.Width(), c.width);
    EXPECT_EQ(name.Height(), c.height);
    EXPECT_EQ(name.Id(), c.id);
  }
}

TEST(KeypointLines, TakeExactlyEightNumbersSeparatedByBlanksOrTabs) {
  struct Case {
    const char* text;
    bool good;
    // The count is of numbers actually read, not capped at eight: nine numbers give 9, and seven
    // followed by "x" give 7.
    std::size_t count;
  } cases[] = {
      {"0 0 720 0 0 1280 720 1280", true, 8},
      {"0\t0  720 0\t\t0 1280 720 1280\r", true, 8},
      {"  1.5 -2 +3 4e1 5 6 7 8  ", true, 8},
      {"0 0 720 0 0 1280 720", false, 7},
      {"0 0 720 0 0 1280 720 1280 5", false, 9},
      {"0 0 720 0 0 1280 720 x", false, 7},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KeypointLine line = ReadKeypointLine(c.text);
    EXPECT_EQ(line.corners.has_value(), c.good);
    EXPECT_EQ(line.count, c.count);
  }
  // Index 3 is the fourth number, 4e1, which shows that exponents are understood. The corners may
  // be dereferenced only for a line that was accepted.
  EXPECT_EQ((*ReadKeypointLine("  1.5 -2 +3 4e1 5 6 7 8").corners)[3], 40.0);
  // The arguments are path, count, line number and text, while the log puts the count before the
  // line number. The carriage return at the end of the text is gone from the last entry.
  const auto log = BadLineLog("/p/720_1280_2.txt", 7, 2, "1 2 3 4 5 6 7\r");
  EXPECT_EQ(log[0], "Data file fullpath is: /p/720_1280_2.txt");
  EXPECT_EQ(log[1], "Number count is: 7");
  EXPECT_EQ(log[2], "Keypoint data error! Line number: 2");
  EXPECT_EQ(log[3], "Line content is: 1 2 3 4 5 6 7");
}

// The tolerance absorbs float rounding, for instance in thirds that have no exact value.
void ExpectPoint(maths::vector2 got, float x, float y, const std::string& what) {
  EXPECT_NEAR(got.x, x, 1e-5f) << what;
  EXPECT_NEAR(got.y, y, 1e-5f) << what;
}

// The whole reference image: its corners at the clip-space corners, the grids' middles at the centre.
TEST(FrameRecords, AWholeImageRectangleLiesOverTheWholeOutput) {
  squareinfo video(kVideoGrid, {720, 1280});
  video.SetID(2);
  // Corners go in as top left, top right, bottom left, bottom right, in pixels. For the last one,
  // x is 720 / 720 * 2 - 1 = 1 and y is 1 - 1280 / 1280 * 2 = -1.
  video.PushSquare(0, 0, 720, 0, 0, 1280, 720, 1280);
  ASSERT_EQ(video.GetSquare().size(), 4u);
  ExpectPoint(video.GetSquare()[0], -1, 1, "top left");
  ExpectPoint(video.GetSquare()[1], 1, 1, "top right");
  ExpectPoint(video.GetSquare()[2], -1, -1, "bottom left");
  ExpectPoint(video.GetSquare()[3], 1, -1, "bottom right");
  // Points and coordinates are parallel lists, row by row from the top. Ten cells a side need
  // eleven points a side, so 11 * 11 = 121, and the middle is 5 * 11 + 5 = 60.
  const auto [points, coordinates] = video.GetTesslateData();
  ASSERT_EQ(points.size(), 121u);
  ASSERT_EQ(coordinates.size(), 121u);
  ExpectPoint(points[60], 0, 0, "video point 60 (row 5, column 5)");
  ExpectPoint(coordinates[60], 0.5f, 0.5f, "its texture coordinate");
  ExpectPoint(points[0], -1, 1, "the first point is the top left corner");
  ExpectPoint(points[10], 1, 1, "row 0 ends at the top right");
  ExpectPoint(points[120], 1, -1, "the last is the bottom right");
  ExpectPoint(coordinates[120], 1, 1, "the whole picture");
  EXPECT_EQ(video.GetID(), 2);
  // The inverse of the corner mapping: (0 + 1) / 2 * 720 = 360 and (1 - 0) / 2 * 1280 = 640.
  ExpectPoint(video.ToPixelCoordinates(0, 0), 360, 640, "the centre in pixels");
  ExpectPoint(video.ToRelativeCoordinates(360, 640), 0, 0, "and back");

  // The photo grid has nine points a side: 81 in all, with the middle at 4 * 9 + 4 = 40.
  squareinfo photo(kPhotoGrid, {720, 1280});
  photo.PushSquare(0, 0, 720, 0, 0, 1280, 720, 1280);
  const auto [photoPoints, photoCoordinates] = photo.GetTesslateData();
  ASSERT_EQ(photoPoints.size(), 81u);
  ExpectPoint(photoPoints[40], 0, 0, "photo point 40 (row 4, column 4)");
  ExpectPoint(photoCoordinates[40], 0.5f, 0.5f, "its texture coordinate");
  EXPECT_FALSE(photo.GetID()) << "the photo service sets no id";
  EXPECT_EQ(photo.GetRectPixelWidth(), 720);
  EXPECT_EQ(photo.GetRectPixelHeight(), 1280);
}

// A skewed quadrilateral is filled bilinearly: each grid point from the formula over its corners.
TEST(FrameRecords, TheGridFillsAnyQuadrilateralBilinearly) {
  squareinfo frame(kVideoGrid, {100, 200});
  frame.PushSquare(10, 20, 90, 40, 0, 180, 70, 160);
  // Repeats the pixel-to-clip formula inside the test, so the expected corners do not come from
  // squareinfo. The corner (10, 20) in a 100 by 200 image becomes (-0.8, 0.8).
  const auto clip = [](double x, double y) {
    return maths::vector2(static_cast<float>(x / 100 * 2 - 1), static_cast<float>(1 - y / 200 * 2));
  };
  const maths::vector2 p1 = clip(10, 20), p2 = clip(90, 40), p3 = clip(0, 180), p4 = clip(70, 160);
  const auto [points, coordinates] = frame.GetTesslateData();
  // Samples rows 0, 3, 6, 9 and columns 0, 2, 4, 6, 8, 10, which makes 24 of the 121 points.
  for (int i = 0; i <= 10; i += 3)
    for (int j = 0; j <= 10; j += 2) {
      const float v = static_cast<float>(i) / 10, u = static_cast<float>(j) / 10;
      // Go down the left edge to a and down the right edge to b by the same v, then across by u.
      // In row 0 at column 10 this gives b = p2, the top right corner.
      const maths::vector2 a = p1 + v * (p3 - p1), b = p2 + v * (p4 - p2);
      const maths::vector2 expected = a + u * (b - a);
      ExpectPoint(points[static_cast<std::size_t>(i * 11 + j)], expected.x, expected.y,
                  "point " + std::to_string(i) + "," + std::to_string(j));
      ExpectPoint(coordinates[static_cast<std::size_t>(i * 11 + j)], u, v, "coordinate");
    }
}

TEST(FrameRecords, AVideoRectangleAddressesItsCellOfTheSplit) {
  // The fourth argument narrows the texture coordinates to one ninth of the picture; the rectangle
  // pushed is the same whole-image one as before.
  squareinfo frame(kVideoGrid, {720, 1280}, {3, 3, 2, 3});
  frame.PushSquare(0, 0, 720, 0, 0, 1280, 720, 1280);
  // The const reference stays valid whether the pair is returned by value, whose lifetime it
  // extends, or refers to data held by frame.
  const std::vector<maths::vector2>& coordinates = frame.GetTesslateData().second;
  ExpectPoint(coordinates.front(), 2.0f / 3.0f, 1.0f / 3.0f, "top left: u from 2/3, v from 1/3");
  ExpectPoint(coordinates.back(), 1.0f, 2.0f / 3.0f, "bottom right: u to 1, v to 2/3");
  // Half a cell is 1/6, so the middle lies at u = 2/3 + 1/6 = 5/6 and v = 1/3 + 1/6 = 0.5.
  ExpectPoint(coordinates[60], 2.0f / 3.0f + 1.0f / 6.0f, 0.5f, "the middle of the cell");
}

}  // namespace
}  // namespace glimmora::templates::keypoints
