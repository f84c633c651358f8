/*
 * Reads a makeup config and rewrites parts of it in place. CollectMakeupTriggers walks the
 * reachable tables for trigger codes, while MapMakeupTags and AddBlushSuffix change strings in the
 * tables that Overlays returns. All three accept a null config; MakeupPackageFolder works on the
 * path text alone. AddBlushSuffix appends on each call, so it is meant to run once per config.
 */
#include "beauty/makeup_config.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "core/helpers/table_ops.h"
#include "sticker/entry/package_path.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/vocabulary/defined.h"
#include "sticker/vocabulary/transitiondefine.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kBlushSuffix = "blush";

// An integer is taken as it is and a real is truncated, so 3.9 gives 3; a value that is neither
// gives nothing.
std::optional<std::int64_t> CodeOf(const value::Value& value) {
  if (const std::optional<std::int64_t> whole = value.asInteger()) return whole;
  // A number's whole part, when 64 bits hold it (not for infinities, not-a-number or beyond 2^63).
  if (const std::optional<double> number = value.asNumber(); number && std::fabs(*number) < 9.2e18)
    return static_cast<std::int64_t>(*number);
  return std::nullopt;
}

bool IsTriggerTypeKey(const value::Value& key) {
  const std::string* text = key.asString();
  return text && *text == "triggerType";
}

// Goes from each transition to its conditions and their triggers text. A condition without such
// text, or with text the type list gives no code for, adds nothing.
void CollectTransitionTriggers(const value::TablePtr& config, std::set<std::int64_t>& codes) {
  const value::TablePtr transitions = config->rawget("transitions").asTable();
  if (!transitions) return;
  for (const auto& [name, record] : *transitions)
    for (const value::Value& condition : sticker::ListEntries(sticker::KeyOf(record, "conditions")))
      if (const std::string* text = sticker::KeyOf(condition, "triggers").asString())
        if (const std::optional<std::int64_t> code = sticker::transitiondefine::TriggerTypeList(*text))
          codes.insert(*code);
}

// The returned tables are the config's own, so what the callers set on them changes the config.
// Entries that are not tables are left out.
std::vector<value::TablePtr> Overlays(const value::TablePtr& config) {
  std::vector<value::TablePtr> out;
  const value::Value makeups = sticker::KeyOf(config->rawget("faceMorph"), "makeups");
  for (const value::Value& entry : sticker::ListEntries(makeups))
    if (const value::TablePtr table = entry.asTable()) out.push_back(table);
  return out;
}

// A missing field, or one that is not text, is left untouched.
void AppendSuffix(const value::TablePtr& record, const char* key) {
  if (const std::string* text = record->rawget(key).asString())
    record->rawset(key, value::Value(*text + std::string(kBlushSuffix)));
}

}  // namespace

std::optional<std::string> MakeupPackageFolder(std::string_view path) {
  const std::size_t cut = path.find_last_of(":/");
  if (cut == std::string_view::npos) return std::nullopt;
  const std::string_view name = path.substr(cut + 1);
  // A name that stripextension returns unchanged has no extension, so the path does not count as
  // naming a file.
  if (sticker::stripextension(name) == name) return std::nullopt;
  // "a/b/look.json" gives "a/b", and "docs:look.json" gives "docs:".
  return std::string(path.substr(0, path[cut] == ':' ? cut + 1 : cut));
}

MakeupTriggers CollectMakeupTriggers(const value::TablePtr& config) {
  MakeupTriggers triggers;
  if (!config) return triggers;
  for (const value::TablePtr& table : core::ReachableTables(config)) {
    // The new codes are gathered here and written after the loop, so the table is not modified
    // while it is being iterated.
    std::vector<std::pair<value::Value, std::int64_t>> cleared;
    for (const auto& [key, value] : *table) {
      if (!IsTriggerTypeKey(key)) continue;
      std::optional<std::int64_t> code = CodeOf(value);
      if (!code || *code == 0) continue;
      if (*code & sticker::defined::background_segment_flag) {
        *code -= sticker::defined::background_segment_flag;
        cleared.emplace_back(key, *code);
        triggers.segmentation = true;
      }
      triggers.codes.insert(*code);
    }
    for (const auto& [key, code] : cleared) table->rawset(key, value::Value::integer(code));
  }
  if (sticker::IsVersion3(config->rawget("version"))) CollectTransitionTriggers(config, triggers.codes);
  return triggers;
}

void MapMakeupTags(const value::TablePtr& config) {
  if (!config) return;
  for (const value::TablePtr& overlay : Overlays(config))
    if (const std::string* tag = overlay->rawget("tag").asString(); tag && *tag == "EYE_SHADOW")
      overlay->rawset("tag", value::Value("MAKEUP_" + *tag));
}

void AddBlushSuffix(const value::TablePtr& config) {
  if (!config) return;
  for (const value::TablePtr& overlay : Overlays(config)) AppendSuffix(overlay, "name");
  const value::Value first = sticker::KeyOf(config->rawget("transitions"), "Transition1");
  // The ending must match the one given to the overlays: a name "cheek" is now "cheekblush", so a
  // targetPart "cheek" has to become "cheekblush" too.
  for (const value::Value& target : sticker::ListEntries(sticker::KeyOf(first, "targets")))
    if (const value::TablePtr table = target.asTable()) AppendSuffix(table, "targetPart");
}

}  // namespace glimmora::beauty
