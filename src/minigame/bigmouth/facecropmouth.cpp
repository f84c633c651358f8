/*
 * Turns the mouth landmarks of the current face into a moving fan mesh and the uniforms that
 * magnify the picture under it. ParseConfig copies the parameters into the shared GameModules,
 * from which the mesh fills and Render read them. Render carries the de-jitter state from frame to
 * frame in state_, and ReStart clears it whenever the node is hidden.
 */
#include "minigame/bigmouth/facecropmouth.h"

#include <cmath>
#include <vector>

#include "minigame/bigmouth/game_modules.h"
#include "platform/tamrixcore/engine.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::minigame::bigmouth {
namespace {

int Slot(runtime::Runtime& runtime, std::string_view name) {
  return runtime.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
}

}  // namespace

facecropmouth::facecropmouth(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : facecrop(runtime, std::move(camera)),
      modules_(runtime_.Get<GameModules>()),
      centreSlot_(Slot(runtime_, "UNIFORM_CROPCENTER")),
      scaleSlot_(Slot(runtime_, "UNIFORM_CROPSCALE")),
      edgeJudgeSlot_(Slot(runtime_, "UNIFORM_EDGEJUDGE")),
      edgeAlphaSlot_(Slot(runtime_, "UNIFORM_EDGEALPHA")),
      diffuseSlot_(Slot(runtime_, "TEXTURE_DIFFUSE")) {
  // The members exist by now, so this hide reaches the ReStart of this class and resets state_
  // too.
  facetrigger::SetShow(false);
}

const paradef& facecropmouth::Parameters() const {
  return modules_.copy;
}

bool facecropmouth::ParseConfig(const value::Value& config, sticker::ParseParameters&) {
  GameModules& modules = modules_;
  // The copy and the count come before Initialize, whose material path and vertex and index fills
  // read them.
  modules.copy = CopyWith(modules.table, config);
  modules.outlineCount = static_cast<int>(modules.copy.faceMouthIndex.size());
  Initialize();
  // Type 0 with delay 0 is the case in which SetShow(true) shows the node directly.
  SetTrigger(TriggerRecord{0, 0, 0, true});
  const paradef& p = modules.copy;
  SetParameter(edgeJudgeSlot_, value::Num(p.mouthJudgeEdge));
  SetParameter(edgeAlphaSlot_, value::Value(maths::vector3(static_cast<float>(p.mouthEdgeAlpha[0]),
                                                           static_cast<float>(p.mouthEdgeAlpha[1]),
                                                           static_cast<float>(p.mouthEdgeAlpha[2]))));
  return true;
}

int facecropmouth::GetOutlinePointCount() const {
  return modules_.outlineCount;
}

std::string facecropmouth::GetMaterialPath() const {
  return Parameters().filePrefix + Parameters().faceMouthMaterial;
}

void facecropmouth::FillVertices() {
  const int outline = Parameters().OutlineVertexCount();
  vertexStream->ReserveBuffer(static_cast<std::size_t>(outline) + 1);
  for (int i = 0; i <= outline; ++i) {
    vertexStream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 1});
    vertexStream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE1,
                                 std::vector<float>{i < outline ? 1.0f : 0.0f});
  }
}

void facecropmouth::FillIndices() {
  const std::int64_t outline = Parameters().OutlineVertexCount();
  indexStream->ReserveBuffer(static_cast<std::size_t>(outline) * 3);
  // Each triangle joins the centre, whose index equals the outline count, to two neighbouring
  // outline vertices. An outline of 4 gives (4,1,0), (4,2,1), (4,3,2), and the line after the loop
  // closes the ring with (4,0,3).
  for (std::int64_t i = 1; i < outline; ++i)
    for (std::int64_t index : {outline, i, i - 1}) indexStream->PushIndicesData(index);
  for (std::int64_t index : {outline, std::int64_t{0}, outline - 1}) indexStream->PushIndicesData(index);
}

void facecropmouth::GetFaceCoods(Points& points) {
  // An empty list makes UpdateVertex leave the mesh as it is.
  if (!face) {
    points.clear();
    return;
  }
  ExtendedOutline(face->GetKeypointArray(), state_, Parameters(), extended_);
  SmoothedOutline(extended_, Parameters(), points);
}

void facecropmouth::Render() {
  const paradef& p = Parameters();
  if (tamrixcore::TexturePtr picture = runtime_.Get<render::RenderQueue>().GetLinkedTexture("Sticker"))
    SetParameter(diffuseSlot_, value::Value(picture));
  if (!face) return;
  double angle = DejitterAngle(state_, OpeningAngle(face->GetKeypointArray(), p), p);
  const double yaw = face->GetRotation() ? face->GetRotation()->z : 0.0;
  // Applied after the de-jitter, so the smoothing works on the angle without the yaw factor. With
  // a cosine of 0.5 an angle of 80 becomes 40, which gives a scale of 0.036 × 40 = 1.44.
  angle *= std::cos(yaw * p.DegToArc);
  // Calls the render node directly and so passes by the trigger rule in facetrigger::SetShow.
  render::RenderNode::SetShow(true);
  lastAngle_ = angle;
  lastScale_ = CropScale(angle, p);
  // Has to precede the centre uniform: building the outline works on state_, and the uniform must
  // carry the centre that outline used.
  UpdateVertex();
  SetParameter(centreSlot_, value::Value(maths::vector2(static_cast<float>(state_.centre.x),
                                                        static_cast<float>(state_.centre.y))));
  SetParameter(scaleSlot_, value::Value(lastScale_));
}

void facecropmouth::ReStart() {
  facetrigger::ReStart();
  state_.Reset();
}

}  // namespace glimmora::minigame::bigmouth
