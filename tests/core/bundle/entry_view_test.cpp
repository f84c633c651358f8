// The light view of a verified entry: members by position and by key, texts that are views into the
// buffer, nested entries as views, and the decoder's checked reads.
#include <gtest/gtest.h>

#include <string>

#include "core/bundle/entry_view.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "testing/test_class.h"

namespace glimmora::core::bundle {
namespace {

// A verified buffer and the view of its "Data" entry: {Thing, Name "lamp", 3 = 2.5, on = true,
// Target -> "0001", Child = {table, 1 = "first"}}.
class EntryViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto serializer = FSerializer::Make();
    auto root = serializer->NewEncoder();
    root->SetFieldInt(Value("version"), 2);
    auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
    data->SetTypename("Thing");
    data->SetFieldString(Value("Name"), "lamp");
    data->SetFieldDouble(Int(3), 2.5);
    data->SetFieldBool(Value("on"), true);
    data->SetFieldReference(Value("Target"), "0001");
    auto child = std::static_pointer_cast<FEncoder>(data->GetChild());
    child->SetTypename("table");
    child->SetFieldString(Int(1), "first");
    data->SetFieldClass(Value("Child"), *child);
    root->SetFieldClass(Value("Data"), *data);
    decoder = FSerializer::Make()->GetDecoderFromBuffer(*serializer->GetBuffer().asString());
    ASSERT_TRUE(decoder);
  }

  FDecoderPtr decoder;
};

TEST_F(EntryViewTest, MembersAreFoundByPositionAndByKey) {
  const EntryView view = decoder->View();
  ASSERT_EQ(view.size(), 6);
  EXPECT_EQ(view.TypeName(), "Thing");
  EXPECT_EQ(view.Find("Name"), 2);
  EXPECT_EQ(view.String(view.Find("Name")), "lamp");
  EXPECT_EQ(view.Key(3), Int(3));
  EXPECT_EQ(view.Find("3"), 0) << "a number key is no text key";
  EXPECT_DOUBLE_EQ(view.Double(3), 2.5);
  EXPECT_TRUE(view.Bool(view.Find("on")));
  EXPECT_EQ(view.Kind(5), FDatatype::DT_REFERENCE);
  EXPECT_EQ(view.Reference(5), "0001");
  EXPECT_EQ(view.String(5), "0001") << "a reference reads as a text too";
  EXPECT_EQ(view.Find("missing"), 0);
  EXPECT_EQ(view.String(0), std::nullopt);
  EXPECT_EQ(view.String(7), std::nullopt);
}

TEST_F(EntryViewTest, TextsAreViewsIntoTheBufferAndNestedEntriesAreViews) {
  const EntryView view = decoder->View();
  const std::string_view name = *view.String(2);
  const std::string_view buffer = *decoder->View().TypeName();
  EXPECT_LT(std::abs(name.data() - buffer.data()), static_cast<std::ptrdiff_t>(decoder->BufferSize()));
  auto child = view.Class(view.Find("Child"));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->TypeName(), "table");
  EXPECT_EQ(child->Key(2), Int(1));
  EXPECT_EQ(child->String(2), "first");
  EXPECT_FALSE(view.Class(2)) << "a text is no entry";
}

// Every member read through every kind answers what the decoder answers (it reads through the same
// checked tables), and positions outside the entry give the defaults.
TEST_F(EntryViewTest, EveryReadAgreesWithTheDecoder) {
  const EntryView view = decoder->View();
  corelib::LogCapture log;
  for (std::int64_t i = 0; i <= view.size() + 1; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.Key(i), decoder->GetFieldName(i));
    EXPECT_EQ(view.Kind(i), decoder->GetFieldType(i));
    EXPECT_EQ(view.Bool(i), decoder->AsBool(i));
    EXPECT_EQ(view.Int(i), decoder->AsInt(i));
    EXPECT_EQ(view.Float(i), decoder->AsFloat(i));
    EXPECT_EQ(view.Double(i), decoder->AsDouble(i));
    EXPECT_EQ(view.String(i), decoder->AsStringView(i));
    EXPECT_EQ(view.Reference(i), decoder->AsReferenceView(i));
    EXPECT_EQ(view.Class(i).has_value(), decoder->AsClass(i) != nullptr);
  }
  EXPECT_EQ(view.Double(0), 0.0);
  EXPECT_EQ(view.String(view.size() + 1), std::nullopt);
}

}  // namespace
}  // namespace glimmora::core::bundle
