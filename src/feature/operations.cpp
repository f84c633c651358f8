/*
 * Reads the parallel lists of a lyric or quotation call as rows; the texture ids alone decide the
 * count, whatever the length of the other lists.
 */
#include "feature/operations.h"

#include "value/table.h"

namespace glimmora::feature {
namespace {

// A value that is no table gives an empty value; the index is used as the table key without a
// shift.
value::Value ElementOf(const value::Value& list, std::int64_t index) {
  const value::TablePtr table = list.asTable();
  return table ? table->rawget(value::Int(index)) : value::Value();
}

}  // namespace

std::int64_t TemplateTextLists::Count() const {
  const value::TablePtr table = textureIds.asTable();
  return table ? static_cast<std::int64_t>(table->length()) : 0;
}

TemplateTextElement TemplateTextLists::Element(std::int64_t index) const {
  return {ElementOf(textureIds, index), ElementOf(colours, index),   ElementOf(durations, index),
          ElementOf(sizes, index),      ElementOf(positions, index), ElementOf(isNew, index)};
}

}  // namespace glimmora::feature
