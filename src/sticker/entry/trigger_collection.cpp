// The entry's trigger collection (_ProcesssActions), its split of the shared config (_SplitConfig)
// and the count of persons with requested actions (_ActiveActionCount).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "core/helpers/table_ops.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/host/dovrapp.h"
#include "sticker/entry/glimmora.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/vocabulary/defined.h"
#include "sticker/vocabulary/transitiondefine.h"

namespace glimmora::sticker {
namespace {

// The codes a walk requests, each once, in the order first requested.
struct Requests {
  std::vector<std::int64_t> codes;
  void Add(std::int64_t code) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
};

// Text, tables and missing values count as zero here, so they request nothing.
bool IsNonZero(const value::Value& value) {
  const std::optional<double> number = value.asNumber();
  return number && *number != 0;
}

// A trigger code: an integer, or a number's whole part; none for a number no 64-bit code holds
// (infinite, not a number, beyond 2^63).
std::optional<std::int64_t> CodeOf(const value::Value& value) {
  // The integer reading comes first because a double cannot hold every 64-bit integer exactly.
  if (const std::optional<std::int64_t> whole = value.asInteger()) return whole;
  const std::optional<double> number = value.asNumber();
  // The negated comparison also turns away not-a-number, for which every ordering test is false.
  // The bound lies just under 2^63 (about 9.223e18), which keeps the cast below defined. The cast
  // drops the fraction: 2.7 becomes 2 and -2.7 becomes -2.
  if (!number || !(std::fabs(*number) < 9.2e18)) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

bool IsText(const value::Value& value, std::string_view text) {
  const std::string* s = value.asString();
  return s && *s == text;
}

// Follows transitions, then conditions, then triggers. Only a text that TriggerTypeList knows adds
// a code; a trigger of another type or with an unknown name is passed over.
void CollectTransitionTriggers(const value::TablePtr& config, Requests& requests) {
  const value::TablePtr transitions = config->rawget("transitions").asTable();
  if (!transitions) return;
  for (const auto& [name, record] : *transitions)
    for (const value::Value& condition : ListEntries(KeyOf(record, "conditions"))) {
      const value::Value triggers = KeyOf(condition, "triggers");
      if (const std::string* text = triggers.asString())
        if (const std::optional<std::int64_t> code = transitiondefine::TriggerTypeList(*text))
          requests.Add(*code);
    }
}

// Moves the entries of root[key] whose numeric `field` is one of sharedCodes into a new table at
// shared[key]. An entry without a number in that field stays in root.
void MoveEntries(const value::TablePtr& root, const value::TablePtr& shared, const char* key,
                 const char* field, std::initializer_list<std::int64_t> sharedCodes) {
  const value::TablePtr from = root->rawget(key).asTable();
  if (!from) return;
  // Matches are gathered first so that `from` is not changed while it is being iterated.
  std::vector<std::pair<value::Value, value::Value>> moved;
  for (const auto& [name, entry] : *from) {
    const std::optional<double> code = KeyOf(entry, field).asNumber();
    if (code && std::find(sharedCodes.begin(), sharedCodes.end(), *code) != sharedCodes.end())
      moved.emplace_back(name, entry);
  }
  // Without a match, shared gets no table under this key at all.
  if (moved.empty()) return;
  const value::TablePtr into = value::Table::Make();
  for (const auto& [name, entry] : moved) {
    // A moved entry keeps its key in the new table and the others are not renumbered, so taking
    // entry 2 out of 1 to 3 leaves 1 and 3.
    from->rawset(name, value::Value());
    into->rawset(name, entry);
  }
  shared->rawset(key, value::Value(into));
}

}  // namespace

// Passes the switch to the video source, the segmentation registry and the host's AI bridge. The
// source and the bridge are called only when they offer the operation; the registry is set
// regardless.
void glimmora::SetPortraitSegmentation(bool on) {
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  if (source.Offers(detection_sources::SourceOperation::SetCnnSegMark)) source.SetCnnSegMark(on);
  auto& registry = runtime_.Get<detection::faceseg>();
  registry.SetSegMark(detection_defined::faceSegType::CNNSEG_FULL, on);
  // Switching off clears the hair mark as well; switching on leaves it as it is.
  if (!on) registry.SetSegMark(detection_defined::faceSegType::CNNSEG_FULL_HAIR, false);
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::ActiveCnnseg)) ai->ActiveCnnseg(on);
}

// Replaces the previous request as a whole. The expression type is added only to what the source
// is asked for, not to activeactions, so by itself it does not make a person count in
// _ActiveActionCount. With no codes the source is still asked for that one type.
void glimmora::RequestCodes(const std::vector<std::int64_t>& codes) {
  activeactions = std::set<std::int64_t>(codes.begin(), codes.end());
  std::vector<std::int64_t> request = codes;
  request.push_back(detection_defined::faceDynamicExpressType);
  runtime_.Get<detection_sources::videodecet>().Source().ActiveActions(request);
}

void glimmora::_ProcesssActions(const value::TablePtr& rootconfig) {
  // Starts from off, so that segmentation switched on by an earlier config does not carry over to
  // one that has no flagged trigger.
  SetPortraitSegmentation(false);
  Requests requests;
  // Without a config the active actions are emptied and `version` is left as it was.
  if (!rootconfig) return RequestCodes(requests.codes);
  for (const value::TablePtr& table : core::ReachableTables(rootconfig))
    for (const auto& [key, value] : *table) {
      // Nested tables are in the reachable list themselves, so their contents are handled in their
      // own turn.
      if (value.isTable()) continue;
      if (IsText(key, "triggerType") && IsNonZero(value) && CodeOf(value)) {
        std::int64_t code = *CodeOf(value);
        if (code & defined::background_segment_flag) {
          code -= defined::background_segment_flag;
          // The flag is taken out of the config too, so later readers of triggerType see the plain
          // code: flag + 5 is stored and requested as 5. A second pass over the same table would
          // no longer find the flag.
          table->rawset(key, value::Value::integer(code));
          SetPortraitSegmentation(true);
        }
        requests.Add(code);
      } else if (IsText(key, "positionRelationType") && IsNonZero(value)) {
        core::LOG("2d sticker face on ");
        // Entries placed relative to a face need face detection even when their own trigger asks
        // for something else or for nothing.
        requests.Add(detection_defined::triggerType::Face);
      } else if (IsText(key, "positionType") && IsText(value, "FACE")) {
        core::LOG("3d sticker face on ");
        requests.Add(detection_defined::triggerType::Face);
      } else if (IsText(key, "stickerType") &&
                 (IsText(value, "faceMorph") || IsText(value, "2D_faceMorph"))) {
        core::LOG("faceMorph Sticker face on ");
        requests.Add(detection_defined::triggerType::Face);
      }
    }
  const value::Value configVersion = rootconfig->rawget("version");
  // Transition triggers are names, not numbers under triggerType, so the walk above does not pick
  // them up. Their codes follow those of the walk.
  if (IsVersion3(configVersion)) CollectTransitionTriggers(rootconfig, requests);
  version = NumericVersion(configVersion);
  RequestCodes(requests.codes);
}

// Works in place: the first result is the table passed in, now without the moved entries. A null
// config gives two empty tables.
std::pair<value::TablePtr, value::TablePtr> glimmora::_SplitConfig(const value::TablePtr& rootconfig) {
  const value::TablePtr shared = value::Table::Make();
  if (!rootconfig) return {value::Table::Make(), shared};
  MoveEntries(rootconfig, shared, "parts", "positionType",
              {defined::positionType::ForeGround, defined::positionType::Background});
  // Only an explicit triggerType of 0 moves a sound; one without the key stays with the root.
  MoveEntries(rootconfig, shared, "soundParts", "triggerType", {0});
  // These keys are set in the shared config and also stay in the root, so both halves can be read
  // on their own.
  for (const char* key : {"compress_root", "version", "stickerType"})
    if (rootconfig->has(key)) shared->rawset(key, rootconfig->rawget(key));
  return {rootconfig, shared};
}

// Counts persons, not actions: someone with three matching actions adds 1. Null actions are
// skipped, and after an empty request the result is 0.
std::int64_t glimmora::_ActiveActionCount(const detection_sources::PersonActions& actions) const {
  std::int64_t count = 0;
  for (const detection_sources::ActionList& person : actions) {
    const bool active = std::any_of(person.begin(), person.end(), [&](const auto& action) {
      return action && activeactions.count(action->GetActionID()) > 0;
    });
    if (active) ++count;
  }
  return count;
}

}  // namespace glimmora::sticker
