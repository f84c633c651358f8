/*
 * Checks that layer masks are written into bundles as decimal text of the unsigned 64-bit value,
 * first by calling WriteLayerMask directly and then by serializing a table and decoding it again.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/bundle/attribute_map.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/serialization_tool.h"
#include "engine/scene/layer_field_writers.h"
#include "runtime/runtime.h"

namespace glimmora::engine {
namespace {

using value::Int;
using value::Value;

TEST(LayerFieldWriters, MasksAreStoredAsAllTheirDecimalDigits) {
  struct Case {
    std::int64_t bits;
    const char* text;
  };
  // The signed bits are read as unsigned: -1 becomes 2^64 - 1, and the smallest signed value, with
  // just the top bit set, becomes 2^63.
  const Case cases[] = {
      {8, "8"},
      {1, "1"},
      {0, "0"},
      {-1, "18446744073709551615"},  // every bit set
      {std::numeric_limits<std::int64_t>::min(), "9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto [kind, text] = WriteLayerMask(Int(c.bits));
    EXPECT_EQ(kind, Value("string"));
    EXPECT_EQ(text, Value(c.text));
  }
  // A mask given as text is not converted; the writer answers with an absent kind.
  EXPECT_TRUE(WriteLayerMask(Value("8")).first.isAbsent());
}

TEST(LayerFieldWriters, NodesAndCamerasWriteTheirMasksAsText) {
  // Registers the writers just when "Layer" has none yet.
  if (!runtime::Current().Get<core::bundle::BundleSystem>().FindFieldWriter("Layer"))
    RegisterLayerFieldWriters(runtime::Current());
  auto table = value::Table::Make();
  table->rawset("Layer", Int(8));
  table->rawset("LayerMask", Int(-1));
  // Same integer as "Layer" under a name without a writer, to show that the field name decides the
  // form.
  table->rawset("Other", Int(8));
  const Value buffer = runtime::Current().Get<core::bundle::BundleSystem>().Serialize(Value(table));
  ASSERT_TRUE(buffer.isString());
  auto [decoder, version] = core::bundle::SerializationTool::GetDecoder(*buffer.asString());
  ASSERT_TRUE(decoder);
  auto map = core::bundle::SerializationTool::GetAttribute(*decoder);
  EXPECT_EQ(map->rawget("Layer"), Value("8"));
  EXPECT_EQ(map->rawget("LayerMask"), Value("18446744073709551615"));
  EXPECT_EQ(map->rawget("Other"), value::Num(8)) << "other integers stay numbers";
}

}  // namespace
}  // namespace glimmora::engine
