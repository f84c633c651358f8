#pragma once
// A desktop portrait folder for the live portrait's tests: the template face of the morph mesh as the
// photo's landmarks (tests/data/facemorph/template_points.txt, an image of 650 x 800), its landmark
// record laid out as the detector leaves it, a flat photo with markers, an animation file and the
// configuration file naming them with the example wrinkle files.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "avatar/liveportrait/portrait_fixture.h"
#include "platform/gpu/image.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::liveportrait::testing {

inline const std::string kExampleFolder = GLIMMORA_EXAMPLES_DIR "/templatetest/liveportrait";

// The record of a face of 169 points (106 face landmarks, 23 forehead points; the frame points are
// not read): the extra points the mouth substitution takes hold the face's own lip points, the first
// iris group's contour is (1000 + i, 2000 + i) with centre (1, 2), the second (3000 + i, 4000 + i)
// with centre (3, 4); the angles (pitch, roll, yaw) in degrees; expression value k is k / 100.
inline std::vector<float> RecordOf(const std::vector<maths::vector2>& points, maths::vector3 angles) {
  std::vector<float> record(626, 0.0f);
  for (int i = 0; i < 106; ++i) {
    record[2 * i] = points[i].x;
    record[2 * i + 1] = points[i].y;
  }
  const int substitution[20] = {70,  73,  76, 78, 80, 83,  86,  130, 128, 126,
                                124, 122, 87, 90, 95, 100, 103, 116, 111, 106};
  for (int j = 0; j < 20; ++j) {
    const int point = 106 + substitution[j];
    record[2 * point] = points[84 + j].x;
    record[2 * point + 1] = points[84 + j].y;
  }
  for (int i = 0; i < 23; ++i) {
    record[480 + 2 * i] = points[106 + i].x;
    record[480 + 2 * i + 1] = points[106 + i].y;
  }
  for (int i = 0; i < 19; ++i) {
    record[526 + 2 * i] = 1000.0f + i;
    record[526 + 2 * i + 1] = 2000.0f + i;
    record[566 + 2 * i] = 3000.0f + i;
    record[566 + 2 * i + 1] = 4000.0f + i;
  }
  record[564] = 1, record[565] = 2, record[604] = 3, record[605] = 4;
  record[606] = angles.x, record[607] = angles.y, record[608] = angles.z;
  for (int k = 0; k < 17; ++k) record[609 + k] = k / 100.0f;
  return record;
}

struct Channel {
  std::string name;
  std::vector<double> values;
};

inline std::string AnimationText(int frames, const std::vector<Channel>& channels) {
  std::string text = "{\"frames\": " + std::to_string(frames) + ", \"channels\": [";
  for (std::size_t c = 0; c < channels.size(); ++c) {
    text += (c ? ", " : "") + std::string("{\"name\": \"") + channels[c].name + "\", \"values\": [";
    for (std::size_t i = 0; i < channels[c].values.size(); ++i)
      text += (i ? ", " : "") + std::to_string(channels[c].values[i]);
    text += "]}";
  }
  return text + "]}";
}

inline std::string RecordText(const std::vector<float>& record) {
  std::string text;
  for (float v : record) text += std::to_string(v) + " ";
  return text;
}

// Writes photo.png (the template image's size, `background` with the markers), photo.record,
// photo_hair.png, anim.json and config.json into the folder; answers the configuration's path.
inline std::string WritePortraitFolder(const glimmora::testing::TempDir& dir, const TemplateFace& face,
                                       Rgb background, const std::vector<Marker>& markers,
                                       maths::vector3 angles, const std::string& animation) {
  gpu::Image photo;
  photo.width = static_cast<int>(face.size.x);
  photo.height = static_cast<int>(face.size.y);
  photo.pixels = Pixels(photo.width, photo.height, background, markers);
  EXPECT_TRUE(gpu::WritePng(dir / "photo.png", photo));
  gpu::Image hair = photo;
  std::fill(hair.pixels.begin(), hair.pixels.end(), std::uint8_t{255});
  EXPECT_TRUE(gpu::WritePng(dir / "photo_hair.png", hair));
  dir.Write("photo.record", RecordText(RecordOf(face.points, angles)));
  dir.Write("anim.json", animation);
  return dir.Write("config.json", "{\"img\": \"" + dir / "photo.png" +
                                      "\", \"anim_file\": \"anim.json\", \"wrinkle_config\": \"" +
                                      kExampleFolder + "/wrinkle_coords.config\", \"wrinkle\": \"" +
                                      kExampleFolder + "/wrinkle.jpg\", \"forehead_mask\": \"" +
                                      kExampleFolder + "/forehead_mask.jpg\", \"ldecree_mask\": \"" +
                                      kExampleFolder + "/ldecree_mask.jpg\", \"rdecree_mask\": \"" +
                                      kExampleFolder + "/rdecree_mask.jpg\"}");
}

}  // namespace glimmora::avatar::liveportrait::testing
