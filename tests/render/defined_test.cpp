#include <gtest/gtest.h>

#include "render/defaults/defined.h"

namespace glimmora::render {
namespace {
using value::Value;

TEST(Defiend, SharedRecordWithItsOwnValuesInForce) {
  const auto& d = defiend();
  EXPECT_EQ(DefaultSceneName(), "glimmoraScene");
  EXPECT_EQ(d->rawget("queue_camera_count"), value::Int(35));  // over the engine layer's 34
  EXPECT_EQ(d->rawget("model_dual_material_path"),
            Value("comm:documents/material/nl_skeleton%dbdual%s.material"));
  EXPECT_EQ(d->rawget("htStickerShader"), Value("comm:documents/editor_shaders/2d/sticker_quad.material"));
  for (const char* key :
       {"LAST_QUEUE_TEXTURE", "LAST_QUEUE_TEXTURE_FILTER", "LAST_QUEUE_TEXTURE_STICKER",
        "LAST_QUEUE_TEXTURE_FACE_BEAUTY", "LAST_QUEUE_TEXTURE_BACKGROUND", "LAST_QUEUE_TEXTURE_EDITORMAKEUP"})
    EXPECT_EQ(d->rawget(key), Value(key));
}

TEST(Defiend, EntryScriptsSetTheDefaultSceneName) {
  SetDefaultSceneName("video_cutter");
  EXPECT_EQ(DefaultSceneName(), "video_cutter");
  EXPECT_EQ(defiend()->rawget("default_scene_name"), Value("video_cutter"));
  SetDefaultSceneName("glimmoraScene");
}

}  // namespace
}  // namespace glimmora::render
