#pragma once
// The JSON form of a scene bundle: the memory-table form written as JSON, for inspection and for
// building bundles by hand.
//
//   [ { "version": 2, "typename": "Scene", "attributes": { "__typename": "Scene", ... } } ]
//
// Keys keep their stored order. JSON keys are texts, so a number key k is written "#k" and a text key
// that begins with "#" gets one more "#" in front ("#3" is the number key 3, "##3" the text "#3").
// Values keep their kinds: TInt values are JSON integers, TDouble and TFloat values JSON numbers
// with a fraction or exponent (3.0), booleans and texts as themselves, class entries as objects and
// references as their reference records ({"__typename": "reference", "refid": ..., ...}).
#include <optional>
#include <string>

#include "core/json/json_value.h"
#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

// The JSON form of a whole buffer, or none (the reason is logged, and given in `error`): not a
// bundle, or a decoded form larger than the buffer's decode budget (decode_budget.h).
std::optional<Json> BundleToJson(std::string bytes);
std::optional<Json> BundleToJson(std::string bytes, std::string& error);
// The JSON text of a whole buffer (indented by `indent`), or none with the reason in `error`: not a
// bundle, a decoded form past the budget, or a text that is not valid UTF-8 (JSON holds UTF-8 only).
std::optional<std::string> BundleToJsonText(std::string bytes, int indent, std::string& error);
// A binary bundle from the JSON form, or none with the reason in `error`.
std::optional<std::string> BundleFromJson(const Json& json, std::string& error);

// Key spelling of the JSON form.
std::string JsonKey(const Value& key);

}  // namespace glimmora::core::bundle
