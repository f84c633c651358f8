// The makeup loader's frame: poses, showcount, shared gestures, face identity, the head targets'
// and machines' updates, and the hiding of a frame without a face.
#include <algorithm>

#include "beauty/makeup_loader.h"
#include "detection/pose/trans_posture.h"
#include "detection_sources/videodecet.h"
#include "feature/expression_avatar.h"
#include "runtime/runtime.h"
#include "sticker/entry/frame_actions.h"

namespace glimmora::beauty {
namespace {

using sticker::CodesOf;
using sticker::kFarPosition;
using sticker::kFirstGestureCode;
using sticker::kIdentityRotation;
using sticker::PersonList;

// Person 1's hand gestures, appended to the lists of persons 2 to showcount that have one. The
// lists are the frame's own: whoever reads them later in the frame sees the gestures there too.
void ShareGestures(detection_sources::PersonActions& actions, std::size_t showcount) {
  if (actions.empty()) return;
  const detection_sources::ActionList first = actions[0];
  for (const auto& action : first) {
    if (!action || action->GetActionID() < kFirstGestureCode) continue;
    // Bounded by both counts: with a showcount of 3 but only two persons listed, actions[1] alone
    // receives the gesture.
    for (std::size_t i = 1; i < std::min(showcount, actions.size()); ++i) actions[i].push_back(action);
  }
}

}  // namespace

// Holds references to the source's faces and actions, so it must not outlive the Update call that
// builds it; the postures are its own member.
struct glimmora_makeup::Frame {
  const detection::FaceList& faces;
  detection_sources::PersonActions& actions;
  detection::PostureList poses;
};

// Counts the persons with at least one action whose code is in activeactions. Someone with several
// such actions counts once.
std::size_t glimmora_makeup::ActivePersons(const detection_sources::PersonActions& actions) const {
  return static_cast<std::size_t>(std::count_if(actions.begin(), actions.end(), [&](const auto& person) {
    return std::any_of(person.begin(), person.end(), [&](const auto& action) {
      return action && activeactions.count(action->GetActionID()) > 0;
    });
  }));
}

// Heads and transitions are numbered from 1: a showcount of 2 shows 1 and 2 and hides the rest up
// to kHeadCount.
void glimmora_makeup::ShowHeads(std::size_t showcount) {
  for (std::size_t i = 1; i <= kHeadCount; ++i) {
    HeadTarget(i).SetShow(i <= showcount);
    Transition(i).SetShow(i <= showcount);
  }
}

void glimmora_makeup::HideAll() {
  for (std::size_t i = 1; i <= kHeadCount; ++i) {
    HeadTarget(i).SetShow(false);
    Transition(i).SetShow(false);
  }
}

// Without postures the slots do not go through idxlut: slot i simply takes the actions of person i
// - 1. Its head is parked at the far position, while its transition still advances on the codes.
void glimmora_makeup::UpdateWithoutPoses(double timespan, std::size_t showcount,
                                         const detection_sources::PersonActions& actions) {
  for (std::size_t i = 1; i <= showcount; ++i) {
    const detection_sources::ActionList* person = PersonList(actions, i - 1);
    HeadTarget(i).Update(timespan,
                         sticker::HeadState{GetNilFaceInfo(), kFarPosition, kIdentityRotation, person});
    Transition(i).Update(CodesOf(person), static_cast<std::int64_t>(i));
  }
}

// Here k counts the frame's persons from 0, and s is the slot, counted from 1, that idxlut gives
// them. With idxlut[0] = 2, the first person's pose and actions drive HeadTarget(2), while
// Transition(2) is told person 1. A person without a slot is skipped.
void glimmora_makeup::UpdateWithPoses(double timespan, const Frame& frame) {
  for (std::size_t k = 0; k < frame.poses.size(); ++k) {
    if (k >= idxlut.size() || !idxlut[k]) continue;
    const std::size_t s = *idxlut[k];
    const std::optional<detection::Posture>& pose = frame.poses[k];
    const detection_sources::ActionList* person = PersonList(frame.actions, k);
    // ShowHeads went by slot number alone, so a slot above showcount would stay hidden without
    // this.
    HeadTarget(s).SetShow(true);
    HeadTarget(s).Update(timespan, sticker::HeadState{k < frame.faces.size() ? frame.faces[k] : nullptr,
                                                      pose ? pose->position : kFarPosition,
                                                      pose ? pose->rotation : kIdentityRotation, person});
    Transition(s).SetShow(true);
    Transition(s).Update(CodesOf(person), static_cast<std::int64_t>(k + 1));
  }
}

// Runs one frame. Gestures are shared before the heads and transitions read the action lists, and
// IdentifyFaces runs before UpdateWithPoses, which depends on the fresh idxlut.
void glimmora_makeup::Update(double timespan) {
  if (makeupList.empty() || !isInitialize) return;
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  const detection::FaceList& faces = source.GetFaces();
  // The frame's own action lists, which the gesture sharing extends in place.
  auto& actions = const_cast<detection_sources::PersonActions&>(source.GetActions());
  auto& poses = runtime_.Get<detection::transposture>();
  poses.Update(faces, nullptr);
  Frame frame{faces, actions, poses.GetPostures()};
  // The larger of the posture count and the active persons, capped by maxHeadCount: 1 posture, 3
  // active persons and a limit of 2 give 2. A negative limit is raised to 0 before the cast, as -1
  // would turn into a huge unsigned cap.
  const std::size_t showcount = std::min(std::max(frame.poses.size(), ActivePersons(actions)),
                                         static_cast<std::size_t>(std::max<std::int64_t>(maxHeadCount, 0)));
  ShareGestures(actions, showcount);
  MakeupIdentity identity = IdentifyFaces(headtargetInfo, faces, showcount);
  // The slots go back into IdentifyFaces on the next frame, so the assignment can build on the
  // previous one.
  headtargetInfo = identity.slots;
  idxlut = std::move(identity.idxlut);
  ShowHeads(showcount);
  if (frame.poses.empty())
    UpdateWithoutPoses(timespan, showcount, actions);
  else
    UpdateWithPoses(timespan, frame);
  // Hiding comes last because UpdateWithPoses turns heads back on. The updates have run by then,
  // so the transitions keep advancing while nothing is shown.
  if (faces.empty() || runtime_.Get<feature::ExpressionAvatar>().HoldsAvatar()) HideAll();
}

}  // namespace glimmora::beauty
