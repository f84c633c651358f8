/*
 * Loads the game's configuration into three person targets and one global target, then feeds them
 * each frame from the detected faces, head poses and actions. LoadConfigGame creates the targets,
 * Update drives them and does nothing while they are absent, and Exit releases them so that the
 * next load builds new ones. The global target follows the first person, or a nil face when there
 * are no poses.
 */
#include "minigame/bigmouth/glimmoragame.h"

#include <algorithm>

#include "core/json/orvel_json.h"
#include "detection/pose/trans_posture.h"
#include "detection_sources/videodecet.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"

namespace glimmora::minigame::bigmouth {
namespace {

const maths::Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Gives null for a person without an action list, so callers need not check the size themselves.
const detection_sources::ActionList* Person(const detection_sources::PersonActions& actions, std::size_t i) {
  return i < actions.size() ? &actions[i] : nullptr;
}

}  // namespace

bool glimmoragame::LoadConfigGame(const std::string& path, double gameId) {
  auto& stickers = runtime_.Get<sticker::glimmora>();
  if (!camera) camera = stickers.maincamera;
  // The global target is made last, so its presence stands for the whole set, and Update tests
  // only this pointer. A second load without Exit parses into the same targets.
  if (!immortal) {
    for (std::size_t i = 0; i < kPersonCount; ++i) {
      headtargets[i] = std::make_unique<headtargetgame>(runtime_, camera);
      headtargets[i]->headIndex = static_cast<std::int64_t>(i + 1);
    }
    immortal = std::make_unique<immortalgame>(runtime_, camera);
  }
  // For "a/res/mouth/mouth.json" this is "a/res/mouth", where the deformation file is looked up as
  // well.
  const std::string folder = path.substr(0, path.rfind('/'));
  const value::TablePtr config = runtime_.Get<core::OrvelJson>().LaodJsonFile(path).asTable();
  if (!config) return false;  // the JSON loader has logged why: nothing to build from
  sticker::ParseParameters parameters;
  parameters.folder = folder;
  parameters.keys->rawset("gameId", value::Num(gameId));
  stickers._ProcesssActions(config);
  const auto [person, shared] = stickers._SplitConfig(config);

  bool ok = true;
  // The deformation file is optional: without a name in the person part this step is skipped and
  // ok stays true.
  if (const std::string* name = person ? person->rawget("deformationFileName").asString() : nullptr) {
    const value::TablePtr deformation =
        runtime_.Get<core::OrvelJson>().LaodJsonFile(folder + "/" + *name).asTable();
    for (auto& target : headtargets) ok = ok && target->ParseConfig(deformation, parameters);
  }
  ok = ok && immortal->ParseConfig(shared, parameters);
  // Runs even when a parse before it has failed.
  immortal->SetShow(true);
  for (auto& target : headtargets) ok = ok && target->ParseConfig(person, parameters);
  return ok;
}

void glimmoragame::Update(double timespan, const std::shared_ptr<render::CameraNode>&) {
  if (!immortal) return;
  auto& source = runtime_.Get<detection_sources::videodecet>().Source();
  auto& stickers = runtime_.Get<sticker::glimmora>();
  const detection::FaceList& faces = source.GetFaces();
  const detection_sources::PersonActions& actions = source.GetActions();
  auto& poses = runtime_.Get<detection::transposture>();
  poses.Update(faces, nullptr);
  const detection::PostureList& postures = poses.GetPostures();
  // Persons can be counted by pose or by active action, whichever gives more. A negative action
  // count is raised to 0 before the cast, which would otherwise turn it into a huge size.
  const std::size_t count =
      std::max(postures.size(),
               static_cast<std::size_t>(std::max<std::int64_t>(stickers._ActiveActionCount(actions), 0)));
  // Targets beyond the count are hidden and thereby restarted: a count of 1 hides the second and
  // third.
  for (std::size_t i = count + 1; i <= kPersonCount; ++i) headtargets[i - 1]->SetShow(false);
  const detection_sources::ActionList empty;
  // Without poses the persons with active actions still get updates, with a nil face and the far
  // stand-by position, so their triggers keep running.
  if (postures.empty()) {
    const detection_sources::ActionList* first = Person(actions, 0);
    immortal->Update(timespan, sticker::HeadState{stickers.GetNilFaceInfo(), std::nullopt, std::nullopt,
                                                  first ? first : &empty});
    for (std::size_t i = 1; i <= std::min(count, kPersonCount); ++i) {
      headtargets[i - 1]->SetShow(true);
      headtargets[i - 1]->Update(timespan, sticker::HeadState{stickers.GetNilFaceInfo(),
                                                              maths::vector3(kStandBy, kStandBy, kStandBy),
                                                              kIdentity, Person(actions, i - 1)});
    }
    return;
  }
  for (std::size_t i = 1; i <= postures.size(); ++i) {
    const std::optional<detection::Posture>& posture = postures[i - 1];
    // There may be more poses than faces; the surplus ones go on with a null face.
    const std::shared_ptr<detection::faceinfo> face = i <= faces.size() ? faces[i - 1] : nullptr;
    sticker::HeadState state{face, posture ? std::optional(posture->position) : std::nullopt,
                             posture ? std::optional(posture->rotation) : std::nullopt,
                             Person(actions, i - 1)};
    if (i == 1) {
      const detection_sources::ActionList* first = Person(actions, 0);
      immortal->Update(timespan,
                       sticker::HeadState{face, state.position, state.rotation, first ? first : &empty});
    }
    // Poses beyond the third have no target, and indexing headtargets with them would leave the
    // array.
    if (i > kPersonCount) continue;
    headtargets[i - 1]->SetShow(true);
    headtargets[i - 1]->Update(timespan, state);
  }
}

void glimmoragame::Exit() {
  // All targets release their resources before the first one is destroyed. The test for null lets
  // Exit run before a load or twice in a row.
  for (auto& target : headtargets)
    if (target) target->ReleaseResource();
  if (immortal) immortal->ReleaseResource();
  for (auto& target : headtargets) target.reset();
  immortal.reset();
}

}  // namespace glimmora::minigame::bigmouth
