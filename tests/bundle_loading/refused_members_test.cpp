// Stored members of the wrong kind or out of range, read from a bundle: each is refused with one
// logged error naming the member, the member keeps what the engine gave it, and the rest loads.
#include <gtest/gtest.h>

#include <cstdint>

#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"

namespace glimmora::bundle_loading::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// The attributes of the first stored record of a memory table.
TablePtr Attributes(const TablePtr& memory) {
  TablePtr record = memory ? memory->rawget(Int(1)).asTable() : nullptr;
  return record ? record->rawget("attributes").asTable() : nullptr;
}

TEST_F(Loading, AStoredMemberOfTheWrongKindIsRefusedOnceAndTheRestLoads) {
  const struct {
    const char* what;
    const char* member;
    Value stored;
  } cases[] = {
      {"a text for an integer", "FontSize", Value("12")},
      {"2^40 for an int32", "FontSize", Int(std::int64_t{1} << 40)},
      {"a fraction for an integer", "FontSize", Num(12.5)},
      {"a boolean for an integer", "FontSize", Bool(true)},
      {"a number for a text", "Text", Num(3.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tamrixcore::ScenePtr original = NewScene("original");
    auto text =
        std::static_pointer_cast<tamrixcore::TextNode>(original->CreateNode(tamrixcore::CT_TEXT_NODE));
    text->SetName("Caption");
    text->Text = "hello";
    text->FontSize = 21;
    TablePtr memory = system.SerializeToMemoryTable(Value(text));
    TablePtr attributes = Attributes(memory);
    ASSERT_TRUE(attributes);
    ASSERT_FALSE(attributes->rawget(c.member).isAbsent());
    attributes->rawset(c.member, c.stored);
    LogCapture log;
    LoadResult result =
        loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(NewScene("target")));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.nodes->length(), 1);
    auto loaded = result.nodes->at(1).asHandleOf<tamrixcore::TextNode>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.Count(std::string("TextNode.") + c.member + ": the value "), 1u);
    std::size_t errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1u);
    // The refused member is as a new text node has it (50, "Text"); the others are the stored ones.
    EXPECT_EQ(loaded->FontSize, std::string(c.member) == "FontSize" ? 50 : 21);
    EXPECT_EQ(loaded->Text, std::string(c.member) == "Text" ? "Text" : "hello");
    EXPECT_EQ(loaded->GetName(), "Caption");
  }
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
