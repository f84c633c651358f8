/*
 * Builds the shared defaults table and hands it out by reference from the runtime's local storage.
 * The scene-name functions read and write that same table, so a new name is seen by later readers
 * on the same runtime.
 */
#include "render/defaults/defined.h"

#include "engine/defaults/defined.h"
#include "platform/material_text/engine_materials.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::render {
using value::Int;
using value::Value;

namespace {

// Fills a new table instead of altering the engine's, so the overrides stay in this record. Keys
// added to the engine's table afterwards do not appear here.
value::TablePtr Make(runtime::Runtime& runtime) {
  auto t = value::Table::Make();
  // The engine layer's keys first; this record's own values then override the shared ones.
  for (const auto& [k, v] : *engine::defined(runtime)) t->rawset(k, v);
  auto text = [&](const char* key, const char* value) { t->rawset(key, Value(value)); };
  text("default_scene_name", "glimmoraScene");
  t->rawset("queue_camera_count", Int(35));
  t->rawset("camera_zero", Int(5));
  t->rawset("pre_facelift_camera_sequence", Int(-10));
  t->rawset("editor_camera_default_sequence", Int(-5000));
  text("blit_material_forward_path", material_text::kImageBlitForwardMaterial);
  text("flip_material_path", "comm:documents/material/imageflip.material");
  text("blit_overlay_material_path", "comm:documents/material/imageblit_overlay.material");
  text("blit_posteffect_material_path", "comm:documents/material/imageblit_posetffect.material");
  // The %d and %s are stored unfilled; a reader has to substitute them before this is a usable
  // path.
  text("model_dual_material_path", "comm:documents/material/nl_skeleton%dbdual%s.material");
  text("model_matrix_material_path", "comm:documents/material/nl_skeleton%dbmatrix%s.material");
  // Each of these keys holds its own name as its value.
  for (const char* key :
       {"LAST_QUEUE_TEXTURE", "LAST_QUEUE_TEXTURE_FILTER", "LAST_QUEUE_TEXTURE_STICKER",
        "LAST_QUEUE_TEXTURE_FACE_BEAUTY", "LAST_QUEUE_TEXTURE_BACKGROUND", "LAST_QUEUE_TEXTURE_EDITORMAKEUP"})
    text(key, key);
  for (const char* kind : {"Camera", "Media", "Picture"}) text(kind, kind);
  return t;
}

}  // namespace

const value::TablePtr& defiend(runtime::Runtime& runtime) {
  // The address of `key` identifies the record, not its value, so the variable must be static to
  // give the same address on each call.
  static const char key = 0;
  return runtime.Local<value::TablePtr>(&key, [&runtime] { return Make(runtime); });
}

const value::TablePtr& defiend() {
  return defiend(runtime::Current());
}

std::string DefaultSceneName(runtime::Runtime& runtime) {
  return value::ToText(defiend(runtime)->rawget("default_scene_name"));
}

std::string DefaultSceneName() {
  return value::ToText(defiend()->rawget("default_scene_name"));
}

// Changes the record of the current runtime, whichever that is at the time of the call.
void SetDefaultSceneName(const std::string& name) {
  defiend()->rawset("default_scene_name", Value(name));
}

}  // namespace glimmora::render
