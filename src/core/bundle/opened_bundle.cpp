/*
 * Takes ownership of the bytes, verifies and decodes them, then checks the entry's members against
 * a budget sized from the buffer; failure at either step gives nullopt.
 */
#include "core/bundle/opened_bundle.h"

#include "core/bundle/attribute_map.h"
#include "core/bundle/decode_budget.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fserializer.h"

namespace glimmora::core::bundle {

std::optional<OpenedBundle> OpenBundle(std::string bytes) {
  auto buffer = std::make_shared<const std::string>(std::move(bytes));
  auto serializer = FSerializer::Make();
  // The budget's measure is taken in the verifier's walk over the tree.
  WalkedMeasure measure;
  auto data = serializer->GetDecoderFromBuffer(buffer, measure);
  if (!data) return std::nullopt;
  const EntryView entry = data->View();
  DecodeBudget budget = DecodeBudget::ForBuffer(buffer->size());
  std::size_t storedIds = 0;
  if (!AttributeMapFits(entry, budget, &storedIds, measure)) return std::nullopt;
  // Moving the shared pointer leaves the string at its address, so views into it stay valid.
  return OpenedBundle{std::move(buffer), serializer->GetVersion(), RecordView(entry, Value()), storedIds};
}

}  // namespace glimmora::core::bundle
