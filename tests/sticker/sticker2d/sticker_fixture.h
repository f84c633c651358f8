#pragma once
// 2D sticker tests: a package folder of the test's own with numbered frames written into part
// folders, parts read from JSON, and the texture-load service settled on demand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "sticker/sticker2d/sticker2drect.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::testing {

inline value::Value Json(std::string_view text) {
  return core::LoadJsonString(value::Value(std::string(text)));
}

class StickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({640, 480}));
  }

  // Frames 0 .. count - 1 of a part as <part>/<part>_<number><ext>, each a 4 x 4 image of one colour.
  void WriteFrames(const std::string& part, int count, int digits = 3, const std::string& ext = ".png",
                   std::uint8_t green = 255) const {
    std::filesystem::create_directories(folder.path() / part);
    for (int i = 0; i < count; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "%0*d", digits, i);
      const std::string file = folder / (part + "/" + part + "_" + number + ext);
      ASSERT_TRUE(gpu::WritePng(file, ::glimmora::testing::Solid(4, 4, 0, green, 0)));
    }
  }
  StickerParameters Para(const std::string& part, double version = 1) const {
    return {folder.path().string(), part, version};
  }
  // Waits for the frames asked for and delivers them to their readers.
  void Settle() {
    ASSERT_TRUE(render::AsyncTexture::Wait());
    runtime::Current().Get<corelib::IServicesSystem>().DeliverAnswers();
  }

  ::glimmora::testing::TempDir folder;
  corelib::LogCapture log;
};

// A part of width 100 and height 40 anchored at its centre on one template point.
inline std::string PartJson(std::int64_t positionType, std::int64_t relation, std::string_view extra = "",
                            std::int64_t index = 46) {
  return R"({"width": 100, "height": 40, "position": {"positionX": [{"x": 50, "y": 20, "index": )" +
         std::to_string(index) + R"(}]}, "positionType": )" + std::to_string(positionType) +
         R"(, "positionRelationType": )" + std::to_string(relation) + std::string(extra) + "}";
}

}  // namespace glimmora::sticker::testing
