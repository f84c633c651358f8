/*
 * Builds a record of constants (sequence numbers, material paths, compression keys and suffixes,
 * script paths) and keeps one per runtime. Make fills the table and defined hands out the stored
 * pointer, so a runtime's readers share one table and a change made by one is seen by the others.
 */
#include "engine/defaults/defined.h"

#include "core/script_paths.h"
#include "platform/tamrixcore/common_materials.h"
#include "runtime/runtime.h"

namespace glimmora::engine {
using value::Int;
using value::Value;

namespace {

// The text helper takes its value by copy and moves it into the table, so literals, constants and
// built strings can all be passed.
value::TablePtr Make() {
  auto t = value::Table::Make();
  auto text = [&](const char* key, std::string value) { t->rawset(key, Value(std::move(value))); };
  t->rawset("sequence_animation_keep_max_count", Int(5));
  t->rawset("queue_camera_count", Int(34));
  t->rawset("camera_zero", Int(4));
  t->rawset("wemba_camera_min_sequence", Int(-2000));
  text("blit_material_path", tamrixcore::kImageBlitMaterial);
  text("model_simple_material_path", "comm:documents/material/nl_simple.material");
  text("model_quad_material_path", "comm:documents/material/quad.material");
  // Stored as an unfilled pattern: a reader has to put in a number and a text before it names a
  // file. With 4 and "_x" it becomes "skeleton4bdual_x.material".
  text("model_dual_material_path", "comm:documents/material/skeleton%dbdual%s.material");
  text("model_matrix_material_path", "comm:documents/material/skeleton%dbmatrix%s.material");
  text("model_pbr_dual_material_path", tamrixcore::kPbrSkeletonDualMaterial);
  text("model_pbr_matrix_material_path", tamrixcore::kPbrSkeletonMatrixMaterial);
  text("model_pbr_material_path", "comm:documents/material/pbr.material");
  text("model_reflection_path", "comm:documents/material/nl_reflection.material");
  text("compress_root_key", "compress_root");
  text("ext_key", "compress_ext");
  text("split_key", "compress_split");
  text("rgb_fix_key", "compress_rgb_fix");
  text("alpha_fix_key", "compress_alpha_fix");
  text("rgb_fix", "_rgb");
  text("alpha_fix", "_alpha");
  text("ktx_dir", "/android/");
  text("ktx_ext", ".ktx");
  text("pvrtc_dir", "/ios/");
  text("pvrtc_ext", ".pvr");
  text("jpg_dir", "/windows/");
  text("jpg_ext", ".jpg");
  text("png_dir", "/lowresolution/");
  text("png_ext", ".png");
  text("image_size_key", "original_image_size");
  // Six entries that differ in the face alone: "left" gives the key skybox_left with the value
  // "comm:documents/skybox/left.jpg".
  for (const char* face : {"left", "right", "top", "bottom", "front", "back"})
    text((std::string("skybox_") + face).c_str(), std::string("comm:documents/skybox/") + face + ".jpg");
  // Filled from the C++ constants, so script readers and native code see the same numbers; HIGH is
  // the smallest of them.
  auto sequences = value::Table::Make();
  sequences->rawset("HIGH", Int(SceneSequence::HIGH));
  sequences->rawset("MID", Int(SceneSequence::MID));
  sequences->rawset("LOW", Int(SceneSequence::LOW));
  t->rawset("SceneSequence", Value(sequences));
  t->rawset("package_compression", value::Bool(false));
  text("screenImageBehavior", core::ScriptPath("comm:script/tressel3/ScreenImageBehavior"));
  text("screenImageBGBehavior", core::ScriptPath("comm:script/tressel3/ScreenImageBGBehavior"));
  text("htStickerShader", "comm:documents/editor_shaders/2d/sticker_quad.material");
  return t;
}

}  // namespace

// The address of key identifies the entry in the runtime's local storage, and its value plays no
// part. The reference points to the runtime's own entry, so it should not be kept beyond the
// runtime.
const value::TablePtr& defined(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<value::TablePtr>(&key, [] { return Make(); });
}

}  // namespace glimmora::engine
