/*
 * Pins the contents and order of the render layer's shared defaults record, which starts from the
 * engine layer's entries, replaces a few values and appends its own. One test reads single keys,
 * one walks the whole record against a list built from the engine's live entries, and one changes
 * the scene name through the setter. The tests read and write the same record through defiend(),
 * so a value changed by one must be put back before another compares it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/defaults/defined.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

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
  // Each of these keys holds its own name as its value.
  for (const char* key :
       {"LAST_QUEUE_TEXTURE", "LAST_QUEUE_TEXTURE_FILTER", "LAST_QUEUE_TEXTURE_STICKER",
        "LAST_QUEUE_TEXTURE_FACE_BEAUTY", "LAST_QUEUE_TEXTURE_BACKGROUND", "LAST_QUEUE_TEXTURE_EDITORMAKEUP"})
    EXPECT_EQ(d->rawget(key), Value(key));
}

TEST(Defiend, TheEngineLayersEntriesInTheirOrderThenTheRecordsOwn) {
  // These keys also exist in the engine layer, so only their values differ. A key listed here that
  // the engine lacks would never be looked up below, and the size check would catch the extra
  // entry.
  const std::map<std::string, Value> overridden = {
      {"queue_camera_count", value::Int(35)},
      {"camera_zero", value::Int(5)},
      {"model_dual_material_path", Value("comm:documents/material/nl_skeleton%dbdual%s.material")},
      {"model_matrix_material_path", Value("comm:documents/material/nl_skeleton%dbmatrix%s.material")}};
  std::vector<std::pair<Value, Value>> expected;
  // The engine's entries are read at run time, so this test follows additions there without an
  // edit.
  for (const auto& [key, value] : *engine::defined(runtime::Current())) {
    const auto over = overridden.find(value::ToText(key));
    // An overridden entry keeps the engine's position: queue_camera_count is expected at the
    // engine's index, with 35 in place of 34.
    expected.emplace_back(key, over == overridden.end() ? value : over->second);
  }
  // A vector, not a map, because the order of these entries is part of what is checked.
  const std::vector<std::pair<const char*, Value>> own = {
      {"default_scene_name", Value("glimmoraScene")},
      {"pre_facelift_camera_sequence", value::Int(-10)},
      {"editor_camera_default_sequence", value::Int(-5000)},
      {"blit_material_forward_path", Value("comm:documents/material/imageblit_forward.material")},
      {"flip_material_path", Value("comm:documents/material/imageflip.material")},
      {"blit_overlay_material_path", Value("comm:documents/material/imageblit_overlay.material")},
      {"blit_posteffect_material_path", Value("comm:documents/material/imageblit_posetffect.material")},
      {"LAST_QUEUE_TEXTURE", Value("LAST_QUEUE_TEXTURE")},
      {"LAST_QUEUE_TEXTURE_FILTER", Value("LAST_QUEUE_TEXTURE_FILTER")},
      {"LAST_QUEUE_TEXTURE_STICKER", Value("LAST_QUEUE_TEXTURE_STICKER")},
      {"LAST_QUEUE_TEXTURE_FACE_BEAUTY", Value("LAST_QUEUE_TEXTURE_FACE_BEAUTY")},
      {"LAST_QUEUE_TEXTURE_BACKGROUND", Value("LAST_QUEUE_TEXTURE_BACKGROUND")},
      {"LAST_QUEUE_TEXTURE_EDITORMAKEUP", Value("LAST_QUEUE_TEXTURE_EDITORMAKEUP")},
      {"Camera", Value("Camera")},
      {"Media", Value("Media")},
      {"Picture", Value("Picture")}};
  for (const auto& [key, value] : own) expected.emplace_back(Value(key), value);

  std::vector<std::pair<Value, Value>> entries;
  for (const auto& entry : *defiend()) entries.push_back(entry);
  // Fatal on purpose: the loop below indexes both lists by the size of one.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].first, expected[i].first) << "entry " << i;
    EXPECT_EQ(entries[i].second, expected[i].second) << value::ToText(entries[i].first);
  }
}

TEST(Defiend, EntryScriptsSetTheDefaultSceneName) {
  SetDefaultSceneName("video_cutter");
  EXPECT_EQ(DefaultSceneName(), "video_cutter");
  EXPECT_EQ(defiend()->rawget("default_scene_name"), Value("video_cutter"));
  // The whole-record tests expect glimmoraScene, so the name is restored. The checks above are
  // non-fatal, so this line is reached even when one fails.
  SetDefaultSceneName("glimmoraScene");
}

}  // namespace
}  // namespace glimmora::render
