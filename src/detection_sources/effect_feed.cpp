/*
 * Turns the selected source's records into script values for the effect nodes, and passes the
 * nodes' action requests back to that source. Feeding replaces the faces, the actions and the
 * posture solver as a whole, so nothing from the previous frame remains. The solver does its work
 * only when it is called, on the faces given to it then.
 */
#include "detection_sources/effect_feed.h"

#include <vector>

#include "detection/pose/trans_posture.h"
#include "detection_defined/action_record.h"
#include "detection_defined/effect_inputs.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/videodecet.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::detection_sources {
namespace {

value::Value ActionListOf(const ActionList& actions) {
  value::TablePtr list = value::Table::Make();
  std::int64_t slot = 1;
  for (const auto& action : actions) {
    // The slot number advances only for a record that is present, which keeps the table free of
    // holes: the actions a, null, b land at 1 and 2.
    if (!action) continue;
    auto record = std::make_shared<detection_defined::ActionRecord>(
        action->GetActionID(), action->GetRect().value_or(maths::vector4(0.0f)),
        action->GetCenter().value_or(maths::vector2(0.0f)));
    list->rawset(value::Int(slot++), value::Value(record));
  }
  return value::Value(list);
}

FaceList RecordsOf(const std::vector<value::Value>& faces) {
  FaceList records;
  for (const value::Value& face : faces) {
    auto handle = face.asHandleOf<EffectFace>();
    // A value that holds no face still takes its place as null, so the records stay in step with
    // the faces that were given.
    records.push_back(handle ? handle->face : nullptr);
  }
  return records;
}

// One posture per face, in face order; a face the estimator could not place keeps the default.
detection_defined::EffectInputs::PoseSolver PoseSolverOf(runtime::Runtime& runtime) {
  return [&runtime](const std::vector<value::Value>& faces, const value::Value&) {
    transposture& pose = runtime.Get<transposture>();
    pose.Update(RecordsOf(faces));
    std::vector<detection_defined::Posture> postures;
    for (const auto& placed : pose.GetPostures()) {
      detection_defined::Posture posture;
      if (placed) posture = {placed->position, placed->rotation};
      postures.push_back(posture);
    }
    return postures;
  };
}

}  // namespace

const value::NativeTypeRecord& EffectFace::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("EffectFace", nullptr);
  return *record;
}

void FeedEffectInputs(runtime::Runtime& runtime) {
  detection_defined::EffectInputs& inputs = runtime.Get<detection_defined::EffectInputs>();
  basevideodetect& source = runtime.Get<videodecet>().Source();
  // Absent and empty mean different things here: a source that does not offer faces leaves no
  // list, while one that offers them but has none at the moment leaves an empty list.
  inputs.faces.reset();
  if (source.Offers(SourceOperation::GetFaces)) {
    inputs.faces.emplace();
    for (const auto& face : source.GetFaces())
      inputs.faces->push_back(value::Value(std::make_shared<EffectFace>(face)));
  }
  inputs.actions.clear();
  for (const ActionList& person : source.GetActions()) inputs.actions.push_back(ActionListOf(person));
  inputs.solvePostures = PoseSolverOf(runtime);
}

void HandOverEffectRequests(runtime::Runtime& runtime) {
  detection_defined::EffectInputs& inputs = runtime.Get<detection_defined::EffectInputs>();
  // Without requests the source is not called, so it never receives an empty list from here.
  if (inputs.requestedActions.empty()) return;
  runtime.Get<videodecet>().Source().ActiveActions(inputs.requestedActions);
  inputs.requestedActions.clear();
}

}  // namespace glimmora::detection_sources
