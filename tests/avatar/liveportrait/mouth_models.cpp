/*
 * Writes a loadable model folder for tests by stretching a stock box mesh over the box asked for.
 * The mesh goes out first, then a 2 x 2 opaque white texture, then the JSON that names both files
 * and repeats the box. The first write that fails ends the work with false and leaves the earlier
 * files in place.
 */
#include "mouth_models.h"

#include <filesystem>
#include <fstream>

#include "platform/gpu/image.h"
#include "platform/meshfile/mesh_file.h"
#include "testing/model_assets.h"

namespace glimmora::avatar::liveportrait::testing {

bool WriteBoxModel(const std::string& folder, const Box& box) {
  std::filesystem::create_directories(folder);
  meshfile::Mesh mesh = glimmora::testing::BoxMesh();
  const maths::vector3 from(-0.5f, -1.0f, -0.5f), to(0.5f, 1.0f, 0.5f);
  std::vector<float>& positions = mesh.streams[0].data;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const int axis = static_cast<int>(i % 3);
    // Maps each coordinate linearly from the stock range to the box's on its axis, relying on
    // packed x, y, z triples. With y from -5 to 0, a stock y of 1 gives t = 1 and lands on 0.
    const float t = (positions[i] - from[axis]) / (to[axis] - from[axis]);
    positions[i] = box.min[axis] + t * (box.max[axis] - box.min[axis]);
  }
  mesh.bindBox = {box.min, box.max};
  std::string error;
  if (!meshfile::WriteFileBytes(folder + "/box.mesh", meshfile::EncodeMesh(mesh), error)) return false;
  gpu::Image white{2, 2, 4, std::vector<std::uint8_t>(16, 255)};
  if (!gpu::WritePng(folder + "/white.png", white)) return false;
  auto number = [](float v) { return std::to_string(v); };
  std::ofstream config(folder + "/config.json");
  config << R"({"meshes": [{"name": "box.mesh", "material": {"pbrmetallicroughness": {"basecolortexture": )"
         << R"({"path": "white.png"}}}, "boundingbox": {"min": [)" << number(box.min.x) << ", "
         << number(box.min.y) << ", " << number(box.min.z) << R"(], "max": [)" << number(box.max.x) << ", "
         << number(box.max.y) << ", " << number(box.max.z) << "]}}]}";
  return static_cast<bool>(config);
}

}  // namespace glimmora::avatar::liveportrait::testing
