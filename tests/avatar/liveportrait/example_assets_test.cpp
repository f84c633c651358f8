// The live portrait's test data under examples/templatetest/liveportrait (written by
// tools/authoring/template_test_data.py): the mouth model folders load with their bind boxes, and
// the wrinkle images and the coordinate file are what the wrinkle renderer takes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "avatar/liveportrait/mouth_rig.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::liveportrait {
namespace {

const std::string kFolder = GLIMMORA_EXAMPLES_DIR "/templatetest/liveportrait";

TEST(LivePortraitExampleAssets, TheMouthModelsLoadWithTheirBoxes) {
  mouthrig rig(runtime::Current());
  rig.Initialize(kFolder + "/lower_teeth", kFolder + "/upper_teeth", kFolder + "/tongue");
  for (const char* key : {"lowerteeth", "upperteeth", "tongue"}) {
    ASSERT_TRUE(rig.mesh.contains(key)) << key;
    EXPECT_EQ(rig.mesh.at(key)->nodes.size(), 1u) << key;
  }
  const maths::vector3 centre = rig.mouth_model->GetTeethCenter(), pivot = rig.mouth_model->GetTonguePivot();
  EXPECT_EQ(centre, maths::vector3(0, 0.5f, 2.5f));
  EXPECT_EQ(pivot, maths::vector3(0, -1, -6));
  const auto lower = rig.mesh.at("lowerteeth")->nodes.begin()->second;
  ASSERT_TRUE(lower->GetVertexStream());
  EXPECT_EQ(lower->GetVertexStream()->GetVertexCount(), 24u);
  rig.Clear();
}

TEST(LivePortraitExampleAssets, TheWrinkleImagesDecodeAndTheCoordinatesAre169Pairs) {
  for (const char* name : {"wrinkle.jpg", "forehead_mask.jpg", "ldecree_mask.jpg", "rdecree_mask.jpg"}) {
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(kFolder + "/" + name));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    ASSERT_TRUE(texture->CreateResource()) << name;
    EXPECT_EQ(texture->GetSize(), maths::vector2(328, 400)) << name;
  }
  std::ifstream in(kFolder + "/wrinkle_coords.config");
  std::vector<float> numbers;
  float v = 0;
  while (in >> v) numbers.push_back(v);
  ASSERT_EQ(numbers.size(), 338u);
  for (float n : numbers) {
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
  }
  // The frame points close the coordinates' square: the first at (0, 0), the last at (1, 1).
  EXPECT_FLOAT_EQ(numbers[129 * 2], 0.0f);
  EXPECT_FLOAT_EQ(numbers[129 * 2 + 1], 0.0f);
  EXPECT_FLOAT_EQ(numbers[168 * 2], 1.0f);
  EXPECT_FLOAT_EQ(numbers[168 * 2 + 1], 1.0f);
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
