// The entry's two frame paths: Update1 for packages with a numeric version, Update3 for "3.0".
#include <algorithm>

#include "detection/pose/trans_posture.h"
#include "detection_sources/videodecet.h"
#include "sticker/entry/frame_actions.h"
#include "sticker/entry/glimmora.h"
#include "sticker/haircolor/hair_render_target.h"

namespace glimmora::sticker {

// One frame's input. The list pointers that Person, PersonOrEmpty and Head give out point into
// this object, so they are valid only while it lives.
struct glimmora::Frame {
  detection::FaceList faces;
  detection_sources::PersonActions actions;  // this frame's lists; gestures are shared in this copy
  detection::PostureList poses;
  const detection_sources::ActionList empty;

  const detection_sources::ActionList* Person(std::size_t i) const { return PersonList(actions, i); }
  const detection_sources::ActionList* PersonOrEmpty(std::size_t i) const {
    const detection_sources::ActionList* list = Person(i);
    return list ? list : &empty;
  }
  // Face k with its pose; a face the pose module could not place stays at the far position.
  HeadState Head(std::size_t k) const {
    // poses is indexed without a check, so k must be below poses.size(), as both frame loops
    // ensure; faces may be shorter, and then the face is null.
    const std::optional<detection::Posture>& pose = poses[k];
    return HeadState{k < faces.size() ? faces[k] : nullptr, pose ? pose->position : kFarPosition,
                     pose ? pose->rotation : kIdentityRotation, Person(k)};
  }
};

glimmora::Frame glimmora::TakeFrame() {
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  Frame frame{source.GetFaces(), source.GetActions(), {}, {}};
  auto& poses = runtime_.Get<detection::transposture>();
  // Has to run before GetPostures, so that the poses read belong to the faces of this frame.
  poses.Update(frame.faces, nullptr);
  frame.poses = poses.GetPostures();
  return frame;
}

void glimmora::UpdateImmortal(double timespan, const HeadState& state) {
  immortal->Update(timespan, state);
}

void glimmora::Update1(double timespan, const std::shared_ptr<render::CameraNode>&) {
  if (!Initialized()) return;
  const Frame frame = TakeFrame();
  const std::size_t poseCount = frame.poses.size();
  // Persons can count without a face: no pose and two active action lists give 2, so head targets
  // 1 and 2 are shown with the stand-by face and 3 is hidden.
  const std::size_t showcount =
      std::max(poseCount, static_cast<std::size_t>(_ActiveActionCount(frame.actions)));
  for (std::size_t i = showcount + 1; i <= kHeadCount; ++i) HeadTarget(i).SetShow(false);
  if (poseCount == 0) {
    UpdateImmortal(timespan, HeadState{GetNilFaceInfo(), std::nullopt, std::nullopt, frame.PersonOrEmpty(0)});
    for (std::size_t i = 1; i <= std::min(showcount, kHeadCount); ++i) {
      HeadTarget(i).SetShow(true);
      HeadTarget(i).Update(timespan,
                           HeadState{GetNilFaceInfo(), kFarPosition, kIdentityRotation, frame.Person(i - 1)});
    }
  } else {
    for (std::size_t k = 1; k <= std::min(poseCount, showcount); ++k) {
      HeadState state = frame.Head(k - 1);
      if (k == 1)
        UpdateImmortal(timespan,
                       HeadState{state.face, state.position, state.rotation, frame.PersonOrEmpty(0)});
      // Faces past the third have no head target, and HeadTarget would throw for them.
      if (k > kHeadCount) continue;
      HeadTarget(k).SetShow(true);
      HeadTarget(k).Update(timespan, state);
    }
  }
  // Runs after the frame's Update calls, and for hidden head targets too.
  for (std::int64_t i = 1; i <= maxHeadCount; ++i) HeadTarget(static_cast<std::size_t>(i)).FixUpdate();
}

void glimmora::ShareGestures(detection_sources::PersonActions& actions, std::size_t showcount) const {
  if (actions.empty()) return;
  const detection_sources::ActionList first = actions[0];
  for (const auto& action : first) {
    // Only codes from 512 up are passed on: if person 1 has 3 and 512, person 2's list gains 512
    // alone. A person without a list gets none.
    if (!action || action->GetActionID() < kFirstGestureCode) continue;
    for (std::size_t i = 1; i < std::min(showcount, actions.size()); ++i) actions[i].push_back(action);
  }
}

void glimmora::UpdateHeadsWithoutFace(double timespan, std::size_t count,
                                      const detection_sources::PersonActions& actions) {
  for (std::size_t i = 1; i <= count; ++i)
    HeadTarget(i).Update(
        timespan, HeadState{GetNilFaceInfo(), kFarPosition, kIdentityRotation, PersonList(actions, i - 1)});
}

void glimmora::Update3(double timespan, const std::shared_ptr<render::CameraNode>&) {
  if (!Initialized()) return;
  Frame frame = TakeFrame();
  const std::size_t poseCount = frame.poses.size();
  const std::size_t active = std::max(poseCount, static_cast<std::size_t>(_ActiveActionCount(frame.actions)));
  // The max with 0 keeps a negative limit from turning into a huge unsigned number.
  const std::size_t showcount =
      std::min(active, static_cast<std::size_t>(std::max<std::int64_t>(maxHeadCount, 0)));
  runtime_.Get<hairtarget>().SetShow(showcount != 0);
  // Comes after the active persons are counted, since a shared gesture could otherwise make
  // another person count as active through person 1's hand.
  ShareGestures(frame.actions, showcount);

  std::vector<FaceMark> marks;
  // Stops at the first null face instead of skipping it, so index i in marks, and later in idxlut,
  // is still face i.
  for (std::size_t i = 0; i < std::min(frame.faces.size(), showcount) && frame.faces[i]; ++i)
    marks.push_back(MarkOf(*frame.faces[i]));
  SlotAssignment assignment = AssignSlots(headtargetInfo, marks, showcount);
  headtargetInfo = assignment.slots;
  idxlut = std::move(assignment.idxlut);

  for (std::size_t i = 1; i <= showcount; ++i) {
    HeadTarget(i).SetShow(true);
    Transition(i).SetShow(true);
  }
  for (std::size_t i = showcount + 1; i <= kHeadCount; ++i) {
    HeadTarget(i).SetShow(false);
    Transition(i).SetShow(false);
    HeadTarget(i).Update(timespan,
                         HeadState{GetNilFaceInfo(), kFarPosition, kIdentityRotation, frame.Person(i - 1)});
  }
  if (poseCount == 0) {
    UpdateImmortal(timespan, HeadState{GetNilFaceInfo(), std::nullopt, std::nullopt, frame.PersonOrEmpty(0)});
    UpdateHeadsWithoutFace(timespan, showcount, frame.actions);
    // Runs to maxHeadCount, not showcount, so the transitions of hidden heads get their persons'
    // codes too.
    for (std::int64_t i = 1; i <= maxHeadCount; ++i)
      Transition(static_cast<std::size_t>(i))
          .Update(CodesOf(frame.Person(static_cast<std::size_t>(i - 1))), i);
    return;
  }
  for (std::size_t k = 1; k <= poseCount; ++k) {
    HeadState state = frame.Head(k - 1);
    if (k == 1)
      UpdateImmortal(timespan, HeadState{state.face, state.position, state.rotation, frame.PersonOrEmpty(0)});
    // Faces without a slot are passed over, but only after face 1 has reached the shared
    // container.
    if (k > idxlut.size() || !idxlut[k - 1]) continue;
    // Slots count from 0 and head targets from 1: if face 2 holds slot 0, head target 1 gets face
    // 2's pose and actions, and its transition is given k = 2.
    const std::size_t s = static_cast<std::size_t>(*idxlut[k - 1]) + 1;
    HeadTarget(s).SetShow(true);
    HeadTarget(s).Update(timespan, state);
    Transition(s).SetShow(true);
    Transition(s).Update(CodesOf(frame.Person(k - 1)), static_cast<std::int64_t>(k));
  }
}

}  // namespace glimmora::sticker
