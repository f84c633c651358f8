/*
 * Builds the expression head from its config, then places, updates and releases it. ParseConfig
 * makes lights, sky box and parts before it starts detection, and undoes them through Release when
 * that start fails. Show, update and release walk the flat list `models`, while weights travel
 * from `face_model` down the tree of attached models.
 */
#include "avatar/emoji/orvelemoji.h"

#include <array>

#include "avatar/emoji/head_environment.h"

#include "avatar/emoji/parts/animation.h"
#include "avatar/emoji/parts/bsmodel.h"
#include "avatar/emoji/parts/eye.h"
#include "avatar/emoji/parts/lowerteeth.h"
#include "avatar/emoji/parts/stationary.h"
#include "avatar/emoji/parts/tongue.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::emoji {
HeadServices HeadServices::Of(runtime::Runtime& runtime) {
  return {runtime.Get<render::RenderQueue>(), runtime.Get<tamrixcore::Engine>().GetMaterialSystem(),
          runtime.Get<corelib::IFileSystem>(), DetectionServices::Of(runtime)};
}

orvelemoji::orvelemoji(HeadServices services) : detection(services.detection), services_(services) {}

bool orvelemoji::ConfinePath(value::Value& path) const {
  return ConfinePackagePath(path, services_.files, "blendshape");
}

bool orvelemoji::Confine(const value::Value& entry) {
  const value::TablePtr table = entry.asTable();
  if (!table) return true;
  const PathConfiner confine = [this](value::Value& path) { return ConfinePath(path); };
  auto field = [&](const value::TablePtr& record, const char* key) {
    return ConfineRecordPath(record, key, confine);
  };
  // The call to `field` stands left of `&&` on purpose: after one refusal the remaining paths are
  // still confined, and each refused one gets its own log line. A missing sub-table such as
  // "outline" counts as inside.
  bool inside = true;
  for (const char* key : {"mesh", "render", "texture", "normal"}) inside = field(table, key) && inside;
  inside = field(table->rawget("outline").asTable(), "material") && inside;
  inside = field(table->rawget("blendshape").asTable(), "path") && inside;
  inside = field(table->rawget("animation").asTable(), "mesh") && inside;
  return inside;
}

template <class Part>
void orvelemoji::Build(const value::Value& entry, parts::model* attachTo) {
  if (entry.isAbsent()) return;
  auto part = std::make_shared<Part>(services_.queue, services_.materials);
  // Confine comes before SetModel because it stores the confined paths back into the entry that
  // CreateModel then reads.
  if (!Confine(entry)) {
    models.push_back(part);  // refused: kept without a node, as a failed mesh
    return;
  }
  SetModel(part, entry, attachTo, box_, renderbefore);
}

void orvelemoji::SetModel(std::shared_ptr<parts::model> part, const value::Value& entry,
                          parts::model* attachTo, const tamrixcore::BoundingBox& bindBox,
                          const value::Value& renderBefore) {
  if (!part) return;
  part->CreateModel(entry, attachTo, bindBox, renderBefore);
  models.push_back(std::move(part));
}

void orvelemoji::BuildLights(const value::TablePtr& block) {
  BuildConfigLights(block, direct, ambient);
}

void orvelemoji::BuildSkyBox(const value::TablePtr& block) {
  std::shared_ptr<tamrixcore::TextureEntity> cube = LoadSkyBox(
      block, [this](value::Value& path) { return ConfinePath(path); }, "blendshape");
  // Without a cube setSkyBox_ stays false, so Release will not erase globals this head never set.
  if (!cube) return;
  skybox = cube;
  SetSkyBoxGlobals(services_.materials, skybox, block);
  setSkyBox_ = true;
}

bool orvelemoji::ParseConfig(const value::Value& config) {
  const value::TablePtr block = config.asTable();
  // A config that is no table or has no "face" counts as parsed: the answer is true, with no parts
  // built and detection not started.
  if (!block || block->rawget("face").isAbsent()) return true;
  BuildParts(block);
  if (!detection.Start()) {
    Release();
    return false;
  }
  // Clearing the flag leaves the iris and tongue detectors to be started by the first frame with a
  // face, when the frame size is known.
  detection.zptInited = false;
  return true;
}

void orvelemoji::BuildParts(const value::TablePtr& block) {
  // The bind box is 2 x 2 x 1 and ends at z: a "zPosition" of 100 gives z = -1900 and a box from
  // -1901 to -1900.
  const double z = emojiUtility::NumberOr(block->rawget("zPosition"), 0.0) - 2000.0;
  box_ = {{-1.0f, -1.0f, static_cast<float>(z - 1.0)}, {1.0f, 1.0f, static_cast<float>(z)}};
  if (const value::Value before = block->rawget("renderbefore"); !before.isAbsent()) renderbefore = before;
  BuildLights(block);
  BuildSkyBox(block);

  const value::Value faceEntry = block->rawget("face");
  auto head = std::make_shared<parts::face>(services_.queue, services_.materials);
  // `face_model` is a plain pointer; the part is owned by `models`, which receives it in both
  // branches below. It must be set before the other parts, which attach to it.
  face_model = head.get();
  if (Confine(faceEntry))
    SetModel(head, faceEntry, nullptr, box_, renderbefore);
  else
    models.push_back(head);
  if (const value::TablePtr entry = faceEntry.asTable())
    pos_adjust = emojiUtility::Vector3Of(entry->rawget("pos")).value_or(maths::vector3(0.0f));

  Build<parts::bsmodel>(block->rawget("eyelash"), face_model);
  Build<parts::bsmodel>(block->rawget("extra"), face_model);
  if (const value::TablePtr eyes = block->rawget("eyes").asTable()) {
    for (const char* side : {"left", "right"}) Build<parts::eye>(eyes->rawget(side), face_model);
  }
  Build<parts::lowerteeth>(block->rawget("lower_teeth"), face_model);
  Build<parts::tongue>(block->rawget("tongue"), face_model);
  // One part per entry of an object or a list, in the reader's order.
  auto each = [&](const char* key, auto build) {
    const value::Value container = block->rawget(key);
    const value::TablePtr table = container.asTable();
    if (!table) return;
    // A "mesh" key marks the container as one entry in itself; otherwise each of its values is
    // built as an entry.
    if (table->has("mesh")) {
      build(container);
      return;
    }
    for (const auto& [k, entry] : *table) build(entry);
  };
  each("stationary", [&](const value::Value& entry) { Build<parts::stationary>(entry, face_model); });
  each("animation", [&](const value::Value& entry) { Build<parts::animation>(entry, face_model); });

  // The face has no node when its paths were refused or its mesh failed, and there is then nothing
  // to attach to the root.
  if (face_model->node) AttachNode(*face_model->node);
}

void orvelemoji::SetShow(bool shown) {
  show = shown;
  for (const auto& part : models) part->SetShow(shown);
}

void orvelemoji::SetPosition(const std::optional<detection::Posture>& posture) {
  // Without a posture the head keeps its last place and rotation.
  if (!posture) return;
  SetLocalRotation(posture->rotation);
  // The config's "pos" is added to each posture anew and does not build up: posture (0, 0, -50)
  // with "pos" (0, 5, 0) gives (0, 5, -50).
  SetLocalPosition(posture->position + pos_adjust);
}

bool orvelemoji::UpdateData(EmojiData& record) {
  // An empty weight table answers false and leaves the parts' weights as they were.
  if (record.weights_dict.empty()) return false;
  AdjustWeight(face_model, record.weights_dict);
  return true;
}

void orvelemoji::AdjustWeight(parts::model* part, emojiUtility::Weights& weights) {
  if (!part) return;
  // The same table is passed by reference down the tree, parent first, so a change made by a part
  // is seen by the models attached to it. The attachments must form no cycle, or the recursion
  // would not end.
  part->AdjustWeight(weights);
  for (parts::model* attached : part->GetAttachedModels()) AdjustWeight(attached, weights);
}

void orvelemoji::UpdateModel(const EmojiData* record, double def) {
  for (const auto& part : models) part->UpdateModel(record, def);
}

void orvelemoji::Release() {
  for (const auto& part : models) part->Release();
  ReleaseLights(direct, ambient);
  // The globals belong to the material system, not to this head, so they are erased only if this
  // head set them; clearing the flag keeps a repeated Release from erasing them again.
  if (setSkyBox_) {
    EraseSkyBoxGlobals(services_.materials);
    setSkyBox_ = false;
  }
  skybox.reset();
  Destroy();
}

}  // namespace glimmora::avatar::emoji
