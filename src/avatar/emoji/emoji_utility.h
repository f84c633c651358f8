#pragma once
// emojiUtility: what the expression head's parts share, a table of free functions without state:
// loading a part's node from its entry of the `blendshape` block, filing it in the render queue, the
// names of the weights the parts read, the frame-stepping of held weights and the conversions from
// degrees and jaw weights to rotations and offsets. The editor's model tool uses it too.
//
// A mesh entry: `mesh` (mesh file), `render` (material file), `texture` (diffuse image), `normal`
// (normal map, the bump slot), `pos` [x, y, z], `outline` {`material`, `color`, `width`, `minwidth`
// (half of `width`), `rangedis` (2.0), `offsetscale` (1)}; a blend-shape part also `blendshape`
// {`path`, `models`}: the target files are the text of `path` followed directly by each name and
// ".mesh". Every node loaded here starts hidden.
#include <memory>
#include <optional>
#include <string>

#include "avatar/emoji/emoji_data.h"
#include "avatar/emoji/morpher_component.h"
#include "core/core_fwd.h"
#include "maths/maths.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/model/model_node.h"
#include "render/nodes/blendshape_node.h"
#include "render/nodes/mesh_node.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::emoji::emojiUtility {

inline constexpr const char* eyeBlinkLName = "eyeBlink_L";
inline constexpr const char* eyeBlinkRName = "eyeBlink_R";
inline constexpr const char* jawOpenName = "jawOpen";
inline constexpr const char* jawLeftName = "jawLeft";
inline constexpr const char* jawRightName = "jawRight";
inline constexpr const char* jawForwardName = "jawForward";
inline constexpr const char* mouthPuckerName = "mouthPucker";
inline constexpr const char* mouthSmileName = "mouthSmile";
inline constexpr const char* mouthLeftName = "mouthLeft";
inline constexpr const char* mouthRightName = "mouthRight";
// Two held values count as equal within this distance; it is also the stepping's dead band.
inline constexpr double EPSILON = 0.001;

// The prefix of the message of every node that fails to load, followed by its mesh path or folder.
inline constexpr const char* kLoadFailed = "3D Emoji load failed: ";

// The weights the parts adjust and read: the record's `weights_dict`.
using Weights = decltype(EmojiData::weights_dict);

// Hides the node, keeps its vertex sources, holds `texture` (TEXTURE_DIFFUSE) and `normal`
// (TEXTURE_BUMP) for the material, makes mesh and material with MU_DYNAMIC vertices and the outline,
// then places it at `pos`. False for no node and, logged, when the resources fail. The texture slots
// are the materials' (the head's material system).
bool LoadModel(tamrixcore::IMaterialSystem& materials, render::MeshNode* node, const value::Value& entry);
// A mesh node loaded from the entry, or nothing.
std::shared_ptr<render::MeshNode> CreateModel(tamrixcore::IMaterialSystem& materials,
                                              const value::Value& entry);
// A blend-shape node loaded from the entry with its targets attached, or nothing (a failure of the
// targets adds nothing to the log the node wrapper writes).
std::shared_ptr<render::BlendshapeNode> CreateBlendshapeModel(tamrixcore::IMaterialSystem& materials,
                                                              const value::Value& entry);
// The blend shapes of a converted model's morph model `entry` (`path`, cleaned of "./", and `group`
// → `channels` → `name`) over its loaded base mesh, read from the offsets beside the mesh in
// `convertedFolder`; nothing, logged, when the offsets are missing or do not match the base.
std::optional<MorpherComponent> CreateMorpherComponent(core::OrvelJson& json, const value::Value& entry,
                                                       const render::MeshNode& meshNode,
                                                       const std::string& convertedFolder);
// A model node from the model folder's config.json, placed at `pos` when given, hidden, looping as
// asked; with `playNow` it plays, advances by 0 seconds and stops, so the clip is primed and stopped.
// Nothing, logged with the folder, when the folder does not load.
std::shared_ptr<render::ModelNode> CreateAnimationModel(const std::string& folder, const value::Value& pos,
                                                        bool loop, bool playNow);
// Files the node in the layer Sticker when `renderBefore` is exactly true, else in Output; culling
// is switched off unless `isAnimation`. Nothing without a node.
void SetRenderQueue(render::RenderQueue& queue, const std::shared_ptr<render::TransNode>& node,
                    const value::Value& renderBefore, bool isAnimation);

// 0 within EPSILON of the target, else `step` toward it.
double GetStep(double from, double to, double step);
// [x, y, z] in degrees: yaw y, pitch x, roll z.
maths::Quaternion DegreeToYawPitchRoll(const maths::vector3& degrees);
// A pure pitch of rotWeight x jawOpen degrees.
maths::Quaternion RotateFollowJaw(double rotWeight, const Weights& weights);
// (-left x jawLeft + right x jawRight, 0, forward x jawForward); an absent weight reads 0.
maths::vector3 TransFollowJaw(double left, double right, double forward, const Weights& weights);

// Helpers over the dynamic entries.
// The weight under a name, 0 when absent.
float WeightOf(const Weights& weights, std::string_view name);
// [x, y, z] (three numbers) or nothing.
std::optional<maths::vector3> Vector3Of(const value::Value& list);
// The number, or the fallback when the value is not a number.
double NumberOr(const value::Value& number, double fallback);
// The `weight` of an entry's {`weight`} record, or nothing.
std::optional<double> WeightEntry(const value::Value& entry, std::string_view key);

// Shows or hides a mesh or model node; nothing for none.
void ShowNode(render::TransNode* node, bool show);

}  // namespace glimmora::avatar::emoji::emojiUtility
