/*
 * Converts an expression record to a script table and back; reading keeps the entries of the right
 * type and passes over the rest.
 */
#include "avatar/halvine3d/emoji_value.h"

#include "value/table.h"

namespace glimmora::avatar::halvine3d {

value::Value EmojiValue(const emoji::EmojiData& data) {
  value::TablePtr weights = value::Table::Make();
  for (const auto& [name, weight] : data.weights_dict) weights->rawset(name, value::Num(weight));
  value::TablePtr record = value::Table::Make();
  record->rawset("weights_dict", value::Value(weights));
  record->rawset("lookat", value::Value(data.lookat));
  record->rawset("tongue", value::Num(data.tongue));
  return value::Value(record);
}

emoji::EmojiData EmojiDataOf(const value::Value& record) {
  emoji::EmojiData data;
  const value::TablePtr table = record.asTable();
  if (!table) return data;
  if (const value::TablePtr weights = table->rawget("weights_dict").asTable()) {
    for (const auto& [name, weight] : *weights) {
      const std::string* text = name.asString();
      const std::optional<double> number = weight.asNumber();
      // An entry needs a text key and a numeric weight; one that fails is dropped without losing
      // the others. The number narrows from double to float.
      if (text && number) data.weights_dict[*text] = static_cast<float>(*number);
    }
  }
  // Kept in a variable because gaze is a pointer that may refer into this value, which must still
  // exist when it is read.
  const value::Value lookat = table->rawget("lookat");
  if (const maths::vector3* gaze = lookat.as<maths::vector3>()) data.lookat = *gaze;
  if (const std::optional<double> tongue = table->rawget("tongue").asNumber())
    data.tongue = static_cast<float>(*tongue);
  return data;
}

}  // namespace glimmora::avatar::halvine3d
