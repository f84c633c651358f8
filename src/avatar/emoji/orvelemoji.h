#pragma once
// orvelemoji: the expression head's root, a transform node placed at the first face's posture that
// builds the head's parts from a package's `blendshape` block, turns each frame's detection into an
// expression record, lets the parts adjust the record's weights and then updates them:
//
//   orvelemoji head(HeadServices::Of(runtime));
//   if (!head.ParseConfig(block)) ...              the tracker did not start: nothing is kept
//   every frame: head.SetPosition(posture);
//                if (auto record = head.ReceiveInputDatas()) {
//                  head.UpdateData(*record);       the face's corrections, then the tongue's hold
//                  head.UpdateModel(&*record, def);
//                }
//                head.SetShow(true);
//   head.Release();
//
// The parts hang under the face part's node, the only child of the root; a part whose files fail
// stays in `models` without a node. The lights and the sky box are the head's too, not attached to
// it: Release destroys the lights and takes back the global SKY_BOX and "ENV_SCALE" it set.
//
// Paths of the block name files of the package (the folder behind ress:, which the module sets while
// it loads) or the built-in documents (comm:, docs:); a bare relative path is taken below the
// package folder. Any other path is refused (logged) and the part fails as a failed mesh does.
#include <memory>
#include <optional>
#include <vector>

#include "avatar/emoji/emoji_data.h"
#include "avatar/emoji/head_detection.h"
#include "avatar/emoji/parts/face.h"
#include "detection/pose/posture.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/light_node.h"
#include "render/nodes/trans_node.h"
#include "value/value.h"

namespace glimmora::avatar::emoji {

// What a head takes from its runtime.
struct HeadServices {
  render::RenderQueue& queue;
  tamrixcore::IMaterialSystem& materials;
  corelib::IFileSystem& files;
  DetectionServices detection;

  static HeadServices Of(runtime::Runtime& runtime);
};

class orvelemoji : public render::TransNode {
 public:
  explicit orvelemoji(HeadServices services);

  // The parts in creation order, failed ones included.
  std::vector<std::shared_ptr<parts::model>> models;
  bool show = false;
  parts::face* face_model = nullptr;
  maths::vector3 pos_adjust{0.0f};
  value::Value renderbefore = value::Value::boolean(false);
  std::shared_ptr<render::LightNode> direct, ambient;
  std::shared_ptr<tamrixcore::TextureEntity> skybox;
  // The detection state: the tracker and the iris and tongue services (tolmiranTracking, cnnIris,
  // cnnTongue, zptInited).
  HeadDetection detection;

  // Builds lights, sky box and parts from the block and starts the tracker; false only when the
  // tracker cannot start ("Failed to init tolmiran."), and then what was built is released. A block
  // without `face` builds nothing and answers true.
  bool ParseConfig(const value::Value& block);
  // What ParseConfig builds before the tracker: lights, sky box and the parts, from a block with `face`
  // (a head driven by another tracker builds only these).
  void BuildParts(const value::TablePtr& block);
  // The part made from the entry (CreateModel), then kept in `models`.
  void SetModel(std::shared_ptr<parts::model> part, const value::Value& entry, parts::model* attachTo,
                const tamrixcore::BoundingBox& bindBox, const value::Value& renderBefore);
  void SetShow(bool show);
  // Rotation of the posture; its position plus the face's offset.
  void SetPosition(const std::optional<detection::Posture>& posture);
  // False for an empty record; else the parts' AdjustWeight from the face down.
  bool UpdateData(EmojiData& record);
  // The part's AdjustWeight, then its attached parts' in their order, recursively.
  void AdjustWeight(parts::model* part, emojiUtility::Weights& weights);
  void UpdateModel(const EmojiData* record, double def);
  std::optional<EmojiData> ReceiveInputDatas() { return detection.ReceiveInputDatas(); }
  // The parts in creation order, the lights, the global parameters set, then the root's node.
  void Release();

  // Whether the head set the global sky box and "ENV_SCALE" (for the tests and the docs).
  bool SetsEnvironment() const { return setSkyBox_; }

 private:
  // Checks (and, for a bare relative path, rewrites below ress:) the entry's paths; false, logged,
  // when one leads out of the package.
  bool Confine(const value::Value& entry);
  bool ConfinePath(value::Value& path) const;
  void BuildLights(const value::TablePtr& block);
  void BuildSkyBox(const value::TablePtr& block);
  template <class Part>
  void Build(const value::Value& entry, parts::model* attachTo);

  HeadServices services_;
  tamrixcore::BoundingBox box_;
  bool setSkyBox_ = false;
};

}  // namespace glimmora::avatar::emoji
