// The mesh affector of a particle description: its model folder is read by the model node and the
// particles start on the model's meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "node_fixture.h"
#include "platform/corelib/log.h"
#include "render/model/model_node.h"
#include "render/nodes/particle_node.h"
#include "testing/model_assets.h"

namespace glimmora::render {
namespace {

// A model folder holding the test box (corners at x, z = +-0.5 and y = +-1).
constexpr const char* kBoxModel = R"({"version": 2, "meshes": [{"name": "box.mesh", "material": {},
    "boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]}}]})";

// Emits 200 particles a second that do not move, from the mesh entry given.
std::string Description(const std::string& meshEntry) {
  // The mesh entry goes last, and the tests rely on this when they take it with
  // GetAffectors().back(). A life of 10 seconds outlasts the updates below, so no particle dies
  // before it is counted.
  return R"({"Type": "CPU", "Data": {"Affector": [
      {"Affect": 0, "DataType": 0, "Constant": true, "Value": [200]},
      {"Affect": 2, "DataType": 0, "Constant": true, "Value": [0]},
      {"Affect": 1, "DataType": 0, "Constant": true, "Value": [10]},
      )" +
         meshEntry + "]}}";
}

// Puts the box model in fx/head, beside the description in fx, so that an entry can name it simply
// as "head". The model must be on disk before Load, because CreateResource reads it at once.
class ParticleMeshAffector : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    folder.Write("fx/head/config.json", kBoxModel);
    ASSERT_TRUE(testing::WriteModelFiles(folder / "fx/head"));
  }
  std::unique_ptr<ParticleNode> Load(const std::string& meshEntry) {
    auto node = std::make_unique<ParticleNode>(engine);
    node->CreateResource(folder.Write("fx/particle.json", Description(meshEntry)));
    return node;
  }
};

TEST_F(ParticleMeshAffector, ParticlesStartOnTheVerticesOfTheModelsMeshes) {
  auto node = Load(R"({"Affect": 27, "Mesh": "head", "EmitterFrom": 0})");
  ASSERT_TRUE(node->CpuEmitter());
  ASSERT_TRUE(node->emitter_mesh) << "the model is kept";
  EXPECT_EQ(node->emitter_mesh->nodes.size(), 1u);
  // The model node stands at z = -1, yet the corner check below expects z = +-0.5: the particles
  // take the mesh's own points without the node's position.
  EXPECT_EQ(node->emitter_mesh->GetLocalPosition(), maths::vector3(0, 0, -1));
  EXPECT_FALSE(node->emitter_mesh->keepsource) << "source keeping is switched off again";
  const std::vector<tamrixcore::AffectorPtr> affectors = node->CpuEmitter()->GetAffectors();
  ASSERT_EQ(affectors.back()->GetKind(), tamrixcore::EA_PARTICLE_MESH);
  EXPECT_EQ(affectors.back()->MeshPoints().size(), 24u) << "every vertex of the box";

  // 200 a second for half a second is about 100 particles, well above the 50 asked for. Their
  // speed is 0, so these positions are still the starting points.
  node->Update(0.5);
  const auto& positions = node->CpuEmitter()->Particles().position;
  ASSERT_GT(positions.size(), 50u);
  int corners = 0;
  for (const maths::vector3& p : positions) {
    // Taking absolute values folds the eight corners into one comparison with (0.5, 1, 0.5).
    const bool onCorner = std::abs(std::abs(p.x) - 0.5f) < 1e-4f && std::abs(std::abs(p.y) - 1.0f) < 1e-4f &&
                          std::abs(std::abs(p.z) - 0.5f) < 1e-4f;
    corners += onCorner ? 1 : 0;
  }
  EXPECT_EQ(corners, static_cast<int>(positions.size())) << "every particle starts at a corner of the box";
}

TEST_F(ParticleMeshAffector, AFolderOutsideTheDescriptionsFolderOrMissingLoadsNoMesh) {
  // Seen from fx, "../../elsewhere" climbs above the temporary folder, "nothing" is a folder this
  // test does not write, and the third entry has no Mesh key.
  struct Case {
    const char* entry;
    const char* message;
  } cases[] = {
      {R"({"Affect": 27, "Mesh": "../../elsewhere", "EmitterFrom": 1})", "leads out of the package folder"},
      {R"({"Affect": 27, "Mesh": "nothing", "EmitterFrom": 1})", "did not load every mesh"},
      {R"({"Affect": 27, "EmitterFrom": 1})", "names no model folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    corelib::LogCapture log;
    auto node = Load(c.entry);
    ASSERT_TRUE(node->CpuEmitter());
    // The affector stays in the list though its model failed; it merely has no points.
    const tamrixcore::AffectorPtr mesh = node->CpuEmitter()->GetAffectors().back();
    EXPECT_TRUE(mesh->MeshPoints().empty());
    EXPECT_EQ(mesh->GetEmitFromMode(), 1) << "the emit-from mode is kept";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message));
    node->Update(0.1);  // emits from the centre, without error
    EXPECT_GT(node->CpuEmitter()->GetParticleCount(), 0u);
  }
}

}  // namespace
}  // namespace glimmora::render
