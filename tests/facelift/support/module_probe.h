#pragma once
// A warp module set up as a driver sets it up, on the test face and the fifteen-type tables and
// parameter file, with a quad node whose sent slots a test reads back: what the module tests of the
// fifteen-type edition share.
#include <gtest/gtest.h>

#include <string_view>

#include "core/json/orvel_json.h"
#include "face_fixture.h"
#include "facelift/defined_kolv.h"
#include "facelift/newfacelift_params.h"
#include "facelift/shader_params.h"
#include "facelift/warp_module.h"
#include "maths/vector_arrays.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"

namespace glimmora::facelift::testing {

inline value::Value LoadKolvParams() {
  return LoadNewFaceLiftParams(runtime::Current().Get<core::OrvelJson>(), "docs:facelift/params_kolv.json");
}

template <class Module>
class ModuleProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = LoadTestFace();
    ASSERT_TRUE(loaded);
    face = *loaded;
    ASSERT_TRUE(config.tablePointer());
    SetUpModule();
  }
  // _InitParams, SetParams on a fresh record, _InitQuad.
  void SetUpModule() {
    module._InitParams(defined_kolv());
    record = ShaderParams::WithZoomScale();
    module.SetParams(config, record);
    module._InitQuad(quad, record);
  }
  LandmarkList Points(LandmarkLayout layout = LandmarkLayout::Face) const { return face.Keypoints(layout); }
  FaceArgs Args(const LandmarkList& points, float rate = 1.0f) const {
    return FaceArgs{points, face.aspect_ratio(), config, Rates{rate, {rate, rate}}};
  }
  DisplacementList Displacement(const LandmarkList& points, float rate = 1.0f) {
    DisplacementList list(points.size());
    module._getWarpedKeyPointsDisplacement(Args(points, rate), list);
    return list;
  }
  value::Value Sent(std::string_view slot) const {
    const int id = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    return quad.render->GetParameter(id);
  }
  float Vector1(std::string_view slot) const {
    const value::Value v = Sent(slot);
    return v.as<maths::vector1>() ? v.as<maths::vector1>()->x : -9.0f;
  }
  template <class Array>
  Array SentArray(std::string_view slot) const {
    const value::Value v = Sent(slot);
    return v.as<Array>() ? *v.as<Array>() : Array{};
  }

  runtime::Runtime& rt = runtime::Current();
  FaceFixture face;
  value::Value config = LoadKolvParams();
  ShaderParams record = ShaderParams::WithZoomScale();
  Module module{rt};
  render::QuadNode quad;
};

}  // namespace glimmora::facelift::testing
