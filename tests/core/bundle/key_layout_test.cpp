// A name search that keeps the keys of the record it went through last: over a run of records, some
// written alike and some not, every record is answered as a search of its own answers it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bundle/buffer_check.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/schema/ofbs_generated.h"

namespace glimmora::core::bundle {
namespace {

using Offset = flatbuffers::Offset<void>;
using MemberOffset = flatbuffers::Offset<ofbs::Member>;

// One stored member of a test record, as the records of a case list them.
struct Stored {
  enum Key : std::uint8_t { Text, TextWithoutText, Number, NoKey, BoolKey };
  Key key = Text;
  std::string name;     // the text of a Text key
  bool present = true;  // the value holds a text (a text value without one otherwise)
};

Stored Named(std::string name, bool present = true) {
  return {Stored::Text, std::move(name), present};
}
Stored Keyed(Stored::Key key) {
  return {key, {}, true};
}

// The records of one buffer, each the typename member followed by its stored members, in one
// "table" entry under "Data".
class Records {
 public:
  explicit Records(const std::vector<std::vector<Stored>>& records) {
    std::vector<MemberOffset> list{
        Member(ofbs::Type::TString, Text("__typename"), ofbs::Type::TString, Text("table"))};
    for (const auto& record : records) {
      std::vector<MemberOffset> members{
          Member(ofbs::Type::TString, Text("__typename"), ofbs::Type::TString, Text("Node"))};
      for (const Stored& stored : record) members.push_back(Of(stored));
      const Offset entry = ofbs::CreateTClass(b_, b_.CreateVector(members)).Union();
      list.push_back(Member(ofbs::Type::TInt, ofbs::CreateTInt(b_, 1).Union(), ofbs::Type::TClass, entry));
    }
    const Offset data = ofbs::CreateTClass(b_, b_.CreateVector(list)).Union();
    std::vector<MemberOffset> top{
        Member(ofbs::Type::TString, Text("version"), ofbs::Type::TInt, ofbs::CreateTInt(b_, 2).Union()),
        Member(ofbs::Type::TString, Text("Data"), ofbs::Type::TClass, data)};
    b_.Finish(ofbs::CreateTClass(b_, b_.CreateVector(top)));
    bytes_.assign(reinterpret_cast<const char*>(b_.GetBufferPointer()), b_.GetSize());
  }

  bool verified() const { return VerifyBundle(bytes_); }
  // Record i (from 0) of the list.
  EntryView At(std::size_t i) const {
    const auto* top = ofbs::GetTClass(bytes_.data());
    const auto* list = top->members()->Get(1)->value_as_TClass();
    return EntryView(bytes_,
                     list->members()->Get(static_cast<flatbuffers::uoffset_t>(i + 1))->value_as_TClass());
  }

 private:
  MemberOffset Member(ofbs::Type keyTag, Offset key, ofbs::Type valueTag, Offset value) {
    ofbs::MemberBuilder m(b_);
    if (keyTag != ofbs::Type::NONE) {
      m.add_key_type(keyTag);
      m.add_key(key);
    }
    m.add_value_type(valueTag);
    m.add_value(value);
    return m.Finish();
  }
  Offset Text(std::string_view text) { return ofbs::CreateTString(b_, b_.CreateString(text)).Union(); }
  Offset NoText() { return ofbs::CreateTString(b_).Union(); }

  MemberOffset Of(const Stored& stored) {
    const Offset value = stored.present ? Text("v") : NoText();
    switch (stored.key) {
      case Stored::Text:
        return Member(ofbs::Type::TString, Text(stored.name), ofbs::Type::TString, value);
      case Stored::TextWithoutText:
        return Member(ofbs::Type::TString, NoText(), ofbs::Type::TString, value);
      case Stored::Number:
        return Member(ofbs::Type::TInt, ofbs::CreateTInt(b_, 7).Union(), ofbs::Type::TString, value);
      case Stored::NoKey:
        return Member(ofbs::Type::NONE, {}, ofbs::Type::TString, value);
      case Stored::BoolKey:
        return Member(ofbs::Type::TBool, ofbs::CreateTBool(b_, true).Union(), ofbs::Type::TString, value);
    }
    return {};
  }

  flatbuffers::FlatBufferBuilder b_;
  std::string bytes_;
};

// More names than are compared without grouping them, one listed twice, two of one length that
// share their first eight bytes.
const std::vector<std::string_view> kNames{
    "Name",     "Active",   "x",        "y",       "Layer", "ChildNodes", "Components",
    "Position", "Rotation", "Scale",    "Visible", "Tag",   "Order",      "ChildNodesA",
    "Enabled",  "Script",   "Material", "Mesh",    "x",     "Parameters", "RenderQueue"};

const std::vector<Stored> kBase{Named("Name"),  Named("Active"),     Named("x"),
                                Named("Layer"), Named("ChildNodes"), Named("Unlisted")};

std::vector<Stored> With(std::vector<Stored> record, std::size_t at, Stored stored) {
  record[at] = std::move(stored);
  return record;
}

struct Case {
  const char* what;
  std::vector<std::vector<Stored>> records;  // searched in this order with one kept layout
};

TEST(KeyLayoutTest, EveryRecordIsAnsweredAsItsOwnSearchAnswersIt) {
  std::vector<Stored> longer = kBase, shorter = kBase, swapped = kBase, twice = kBase;
  longer.push_back(Named("Tag"));
  shorter.pop_back();
  std::swap(swapped[0], swapped[2]);
  twice.push_back(Named("x"));
  std::vector<Stored> twiceLastAbsent = twice;
  twiceLastAbsent.back().present = false;
  const std::vector<Case> cases{
      {"records written alike", {kBase, kBase, kBase}},
      {"a value without its text", {kBase, With(kBase, 0, Named("Name", false)), kBase}},
      {"a key of the same length", {kBase, With(kBase, 0, Named("Namf")), kBase}},
      {"keys alike in their first eight bytes",
       {With(kBase, 4, Named("ChildNodesA")), With(kBase, 4, Named("ChildNodesB")),
        With(kBase, 4, Named("ChildNodesA"))}},
      {"a member more, a member fewer", {kBase, longer, kBase, shorter, kBase}},
      {"members in another order", {kBase, swapped, kBase}},
      {"a number key in a text key's place", {kBase, With(kBase, 5, Keyed(Stored::Number)), kBase}},
      {"a key without a text", {kBase, With(kBase, 1, Keyed(Stored::TextWithoutText)), kBase}},
      {"a member without a key", {kBase, With(kBase, 1, Keyed(Stored::NoKey)), kBase}},
      {"a key of another kind gives the search up",
       {kBase, With(kBase, 3, Keyed(Stored::BoolKey)), kBase, With(kBase, 3, Keyed(Stored::BoolKey))}},
      {"a key stored twice", {twice, twice, twiceLastAbsent, twice}},
      {"a record of no members but its type", {kBase, {}, kBase, {}}},
  };
  const KeyNames names(kNames.data(), kNames.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Records records(c.records);
    ASSERT_TRUE(records.verified());
    KeyLayout layout;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      SCOPED_TRACE(i);
      const EntryView entry = records.At(i);
      // Positions of names not stored are left as they are.
      std::array<std::int64_t, 32> expected, found;
      expected.fill(-1);
      found.fill(-1);
      const bool searched = entry.FindLastOf(names, expected.data());
      EXPECT_EQ(entry.FindLastOf(names, layout, found.data()), searched);
      EXPECT_EQ(found, expected);  // also what a search that gives up has written
    }
  }
}

}  // namespace
}  // namespace glimmora::core::bundle
