// Bundles that decode to far more than their size: each decode runs within a budget of its buffer
// and is refused past it, with a logged error, before it holds much more than the budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/bundle/attribute_map.h"
#include "core/bundle/decode_budget.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/json_form.h"
#include "core/value_names.h"
#include "heap_meter.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/shared_text_bundle.h"
#include "testing/test_class.h"

namespace glimmora::core::bundle {
namespace {

using corelib::LogCapture;
using testing::HeapMeter;
using testing::SharedTextBundle;

// The start of the refusal message, cut off before the number of bytes so that it matches whatever
// the budget is.
constexpr const char* kRefused = "Bundle decoder: the decoded form passes the budget of";
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

DecodeLimits& Limits() {
  return runtime::Current().Get<DecodeLimits>();
}

// The three decodes of a whole buffer: attribute maps, the memory table and the JSON form.
struct Decode {
  const char* name;
  bool (*read)(const std::string& bytes);
};
const Decode kDecodes[] = {
    {"attribute map",
     [](const std::string& bytes) {
       // A refusal may come from opening the buffer or from building the map; both count as a
       // failed read.
       auto data = FSerializer::Make()->GetDecoderFromBuffer(bytes);
       return data && ReadAttributeMap(*data) != nullptr;
     }},
    {"memory table", [](const std::string& bytes) { return ReadMemoryTable(bytes) != nullptr; }},
    {"JSON form", [](const std::string& bytes) { return BundleToJson(bytes).has_value(); }},
};

TEST(DecodeBudget, TheDefaultIsAMultipleOfTheBufferWithAFloor) {
  // Ten bytes times the default factor stay below the floor, so the floor is the answer; 10 MiB
  // times the factor lies above it.
  EXPECT_EQ(Limits().BudgetFor(10), DecodeLimits::kDefaultFloor);
  EXPECT_EQ(Limits().BudgetFor(10 * kMiB), DecodeLimits::kDefaultFactor * 10 * kMiB);
  Limits().SetFactor(4);
  EXPECT_EQ(Limits().BudgetFor(10 * kMiB), 40 * kMiB);
  // A fixed budget replaces the computed one for a buffer of any size and is not raised to the
  // floor. Clearing it with nullopt brings back the factor of 4 set before, not the default: 4 *
  // 10 MiB = 40 MiB.
  Limits().SetBudget(123);
  EXPECT_EQ(Limits().BudgetFor(10 * kMiB), 123u);
  Limits().SetBudget(std::nullopt);
  EXPECT_EQ(Limits().BudgetFor(10 * kMiB), 40 * kMiB);
}

TEST(DecodeBudget, ASharedTextWithinTheBudgetDecodesInFull) {
  Limits().SetBudget(8 * kMiB);
  const std::string bytes = SharedTextBundle(64 * 1024, 40);  // about 2.6 MB decoded
  for (const Decode& decode : kDecodes) {
    LogCapture log;
    EXPECT_TRUE(decode.read(bytes)) << decode.name;
    EXPECT_FALSE(log.Contains(kRefused)) << decode.name;
  }
  TablePtr map = ReadMemoryTable(bytes)->at(1).asTable()->rawget("attributes").asTable();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->rawget("__typename"), Value("table"));
  EXPECT_EQ(*map->rawget("f1").asString(), std::string(64 * 1024, 't'));
  // The last of the 40 fields equals the first, so the decode did not stop partway.
  EXPECT_EQ(map->rawget("f40"), map->rawget("f1"));
}

TEST(DecodeBudget, PastAFixedBudgetEveryDecodeIsRefusedWithinBoundedMemory) {
  Limits().SetBudget(8 * kMiB);
  const std::string bytes = SharedTextBundle(64 * 1024, 400);  // about 26 MB decoded
  for (const Decode& decode : kDecodes) {
    LogCapture log;
    // Made anew for each decode, so that the peak of one is not charged to the next.
    HeapMeter meter;
    EXPECT_FALSE(decode.read(bytes)) << decode.name;
    // 400 texts of 64 KiB make 26,214,400 bytes. The bound of 12 MiB is the 8 MiB budget plus 4
    // MiB of slack, less than half of that, so a decode that built everything before checking
    // would fail here.
    EXPECT_LT(meter.PeakGrowth(), static_cast<std::int64_t>(12 * kMiB)) << decode.name;
    // Exactly one message: the decode must stop at the first refusal and not log again for each
    // field left.
    EXPECT_EQ(log.Count(kRefused), 1u) << decode.name;
  }
}

// The reproduction: 1.1 MB whose 2,500 fields all name one 1 MiB text (2.6 GB if each read copied).
TEST(DecodeBudget, TheSharedTextBundleIsRefusedUnderTheDefaultBudget) {
  const std::string bytes =
      SharedTextBundle(testing::kSharedTextCorpusSize, testing::kSharedTextCorpusFields);
  // No limit is set in this test, so it depends on the limits standing at their defaults when it
  // starts.
  const auto budget = static_cast<std::int64_t>(Limits().BudgetFor(bytes.size()));
  for (const Decode& decode : kDecodes) {
    LogCapture log;
    HeapMeter meter;
    EXPECT_FALSE(decode.read(bytes)) << decode.name;
    EXPECT_LT(meter.PeakGrowth(), budget + static_cast<std::int64_t>(4 * bytes.size())) << decode.name;
    EXPECT_TRUE(log.Contains(kRefused)) << decode.name;
  }
}

// Ties the stored file to the generator byte for byte: a change to the generator or to either
// constant fails here until the file is written again.
TEST(DecodeBudget, TheCorpusHoldsTheSharedTextBundle) {
  std::ifstream in(std::filesystem::path(GLIMMORA_TEST_DATA) / "corpus/bundle/shared_text.bin",
                   std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, SharedTextBundle(testing::kSharedTextCorpusSize, testing::kSharedTextCorpusFields));
}

TEST(DecodeBudget, TheJsonFormSaysWhyItIsRefused) {
  // 1 MiB is 1,048,576 bytes, the number in the expected text; the 40 texts come to 2,621,440.
  Limits().SetBudget(kMiB);
  std::string error;
  LogCapture log;
  EXPECT_FALSE(BundleToJsonText(SharedTextBundle(64 * 1024, 40), 2, error));
  EXPECT_EQ(error, "its decoded form passes the decode budget of 1048576 bytes");
}

}  // namespace
}  // namespace glimmora::core::bundle
