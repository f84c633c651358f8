#pragma once
// texturetest: a test aid that lays out the mouth mesh of one face as lines, a behaviour (base
// OrvelBehavior). At construction it takes the desktop template points of one face (48) and, for each
// triangle (a, b, c) of facefull20mouths, the edges a-b, b-c, c-a (counted from 0). On its first
// update it gives the node's render component a new 16-bit index stream of those pairs and a vertex
// stream of 48 vertices (texture coordinate 0 = template point + offset, position (0, 0, 0, 0)), on
// every platform; nothing else, no detection, no parameter.
#include <cstdint>
#include <vector>

#include "beauty/voderiza/voderiza_mouth_mesh.h"
#include "core/behavior/described_behavior.h"

namespace glimmora::beauty {

inline constexpr const char* kTextureTestPath = "comm:script/behavior/voderiza_layer/texturetest.lua";

class TextureTest : public core::DescribedBehavior<TextureTest> {
 public:
  TextureTest();
  const std::vector<std::uint32_t>& EdgePairs() const { return edges_; }
  const voderiza::MouthMesh& Mesh() const { return mesh_; }

 protected:
  void _OnUpdate(double frameTime) override;
  void _OnDisable() override {}

 private:
  voderiza::MouthMesh mesh_;
  std::vector<std::uint32_t> edges_;
  bool updated_ = false;
};

// Describes the script class of TextureTest in the runtime's class table (when its library installs).
void DescribeTextureTestClass(value::ClassTable& classes);

void RegisterTextureTestFile(value::ClassTable& classes);

}  // namespace glimmora::beauty
