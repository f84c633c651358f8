// sticker2drect: where the quad is drawn at each draw, by position type.
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "sticker/sticker2d/hand_action.h"
#include "sticker/sticker2d/sticker2drect.h"
#include "sticker/template/facedefined.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker {
namespace {

namespace s2d = sticker2ddefine;
namespace type = s2d::positionType;

constexpr double kDegreesToRadians = 3.1415926 / 180;

maths::vector2 Resolution(runtime::Runtime& runtime) {
  return runtime.Get<tamrixcore::Engine>().GetFramework().GetResolution();
}

}  // namespace

void sticker2drect::PlaceStep(double /*t*/, std::optional<std::int64_t> frame) {
  BindBackgroundMask();
  ProcessViewChange();
  // Hand parts end here. Among the rest, a type without a case below keeps the matrix it was last
  // given.
  if (handPlaced_) {
    PlaceHand();
    return;
  }
  switch (part_->positionType) {
    case type::ForeGround:
    case type::Background:
      // The identity leaves the corners as they are; for a background, ProcessViewChange has
      // already fitted them to the screen.
      SetSlot(s2d::MaterialSlots::MatMvp, value::Value(maths::Matrix44(1.0f)));
      return;
    case type::PosSizeDepthRotation:
    case type::PosSizeRotation:
    case type::PosSize:
      PlaceOnHead(frame);
      return;
    default:
      return;
  }
}

void sticker2drect::PlaceHand() {
  // A part without a trigger code looks for code 0.
  ProcessHand(actionRecord ? &*actionRecord : nullptr, part_->triggerType.value_or(0));
}

void sticker2drect::BindBackgroundMask() {
  // The constant texture is the fallback for every part; only a background replaces it, and only
  // when the portrait segmentation delivers a texture. With neither, the slot keeps what it had.
  tamrixcore::TexturePtr mask = bgConstAlphaTex;
  auto& segmentation = runtime_.Get<detection::faceseg>();
  constexpr std::int64_t kPortrait = detection_defined::faceSegType::CNNSEG_FULL;
  if (part_->positionType == type::Background && segmentation.Find(kPortrait)) {
    const std::optional<detection::MaskAnswer> answer = segmentation.GetSegTexture(kPortrait);
    if (answer && answer->texture) mask = answer->texture;
  }
  if (mask) SetSlot(s2d::MaterialSlots::BackgroundAlpha, value::Value(mask));
}

void sticker2drect::ProcessViewChange() {
  if (part_->positionType != type::Background) return;
  const maths::vector2 screen = Resolution(runtime_);
  // resolution_ starts at 0 by 0, so the first draw with a real screen size builds the corners.
  // Later draws rebuild them only after the size changes.
  if (screen == resolution_) return;
  const double as = sticker2d::AspectRatio({screen.x, screen.y}, part_->frame);
  ChangeCorners(sticker2d::BackgroundCorners(as));
  resolution_ = screen;
}

// The head's rotation undone (types 2 and 4), then the face's roll in the image plane (type 2).
void sticker2drect::PlaceOnHead(std::optional<std::int64_t> frame) {
  // Without a head rotation this is the identity (w comes first), and undoing it changes nothing.
  const maths::Quaternion headRotation = head.rotation.value_or(maths::Quaternion(1, 0, 0, 0));
  if (part_->positionType == type::PosSizeRotation) {
    double roll = 0;
    // The roll is the y component, in degrees: 90 becomes about 1.5708 radians. Without a face, or
    // without its rotation, it stays 0 and the quad is upright.
    if (head.face && head.face->GetRotation()) roll = head.face->GetRotation()->y;
    const maths::Quaternion turn = maths::YawPitchRoll(0, 0, static_cast<float>(roll * kDegreesToRadians));
    // The quad hangs under the head node, so a node turned by headRotation gives headRotation *
    // inverse(headRotation) * turn, which leaves just the turn.
    SetLocalRotation(glm::inverse(headRotation) * turn);
  } else if (part_->positionType == type::PosSize) {
    SetLocalRotation(glm::inverse(headRotation));
  }
  // Taken after the local rotation is set, because the world transform read by HeadMvp includes
  // it.
  const maths::Matrix44 mvp = HeadMvp();
  if (part_->positionRelationType == s2d::positionRelationType::MoveWithPosition) {
    if (part_->positionType == type::PosSizeDepthRotation && geometry_.anchor.nosePin) PinToNose(mvp);
    SetSlot(s2d::MaterialSlots::MatMvp, value::Value(mvp));
    return;
  }
  // A part that does not move with the position draws with the matrix held by frozenMvp_, which
  // receives the frame index to decide when to take the fresh one. ReStart drops the held matrix.
  SetSlot(s2d::MaterialSlots::MatMvp, value::Value(frozenMvp_.Take(frame, mvp)));
}

// The world transform, then the main camera's view-projection (column vectors: VP * W).
maths::Matrix44 sticker2drect::HeadMvp() {
  // Without a camera the world transform alone is the result.
  const maths::Matrix44 viewProj = maincamera ? maincamera->GetViewProj() : maths::Matrix44(1.0f);
  return viewProj * GetWorldTransform();
}

void sticker2drect::PinToNose(const maths::Matrix44& mvp) {
  const maths::vector4 origin = mvp * maths::vector4(0, 0, 0, 1);
  // The divide below needs a nonzero w; at zero the last shift stays.
  if (origin.w == 0) return;
  // The quad's origin after the perspective divide: x 1 with w 2 gives 0.5. NosePinOffset compares
  // this point with the nose landmark.
  const facedefined::Point clip{origin.x / origin.w, origin.y / origin.w};
  std::optional<facedefined::Point> nose;
  if (head.face) {
    if (const auto landmark = head.face->GetKeypoint(s2d::nosePtIndex))
      nose = facedefined::Point{landmark->x, landmark->y};
  }
  const std::optional<facedefined::Point> offset = sticker2d::NosePinOffset(nose, clip);
  if (!offset) return;  // no face: the last shift stays
  posOffset_ = maths::vector2(static_cast<float>(offset->x), static_cast<float>(offset->y));
  SetSlot(s2d::MaterialSlots::PosOffset, value::Value(posOffset_));
}

void sticker2drect::ProcessHand(const detection_sources::ActionList* actions, std::int64_t code) {
  const std::optional<sticker2d::HandRect> rect = sticker2d::FirstHandRect(actions, code);
  if (!rect) {
    // The restart empties actionRecord, which `actions` may point into, so nothing after this call
    // may read the list.
    HideAndRestart();
    return;
  }
  // Undoes the hiding done by an earlier update that found no matching hand.
  ShowQuad(true);
  SetSlot(s2d::MaterialSlots::MatMvp, value::Value(maths::Matrix44(1.0f)));
  const maths::vector2 screen = Resolution(runtime_);
  // Height over width: a 720 by 1280 screen gives about 1.78. A zero width gives 1 instead of a
  // division by zero.
  const double aspect = screen.x > 0 ? screen.y / screen.x : 1.0;
  const sticker2d::Corners fresh =
      sticker2d::HandCorners(geometry_.scaled, code, *rect, facedefined::Template().handSize, aspect);
  if (part_->positionRelationType == s2d::positionRelationType::MoveWithPosition) {
    ChangeCorners(fresh);
    return;
  }
  // The held corners go with the reader's loop count, so the quad need not follow the hand within
  // a loop. ResetLoopCount and ReStart drop them.
  ChangeCorners(frozenHand_.Take(reader_.GetLoopCount(), fresh));
}

}  // namespace glimmora::sticker
