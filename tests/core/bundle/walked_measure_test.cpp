// The decode budget's measure taken in the verifier's walk: the walk refuses exactly the buffers the
// verifier refuses, and the measure charges, counts and refuses as the pass of its own does.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/bundle/attribute_map.h"
#include "core/bundle/buffer_check.h"
#include "core/bundle/decode_budget.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/value_names.h"
#include "encoded_bundle.h"
#include "platform/corelib/log.h"
#include "testing/shared_text_bundle.h"

namespace glimmora::core::bundle {
namespace {

using corelib::LogCapture;
using Offset = flatbuffers::Offset<void>;
using MemberOffset = flatbuffers::Offset<ofbs::Member>;

// A writer-made tree: nodes with ids, texts, numbers, references and nested entries.
std::string WrittenTree() {
  return test::EncodedBundle(2, [](FEncoder& data) {
    data.SetTypename("Node");
    data.SetFieldString(Value("__reference_uuid"), "top");
    data.SetFieldReference(Value("owner"), "n3");
    auto children = test::ChildEntry(data, "table");
    for (int i = 0; i < 12; ++i) {
      auto node = test::ChildEntry(*children, "Node");
      node->SetFieldString(Value("__reference_uuid"), "n" + std::to_string(i));
      node->SetFieldString(Value("Name"), "node " + std::to_string(i));
      node->SetFieldDouble(Value("x"), i * 0.5);
      node->SetFieldBool(Value("Active"), i % 2 == 0);
      node->SetFieldReference(Value("target"), "n0");
      children->SetFieldClass(Int(i + 1), *node);
    }
    data.SetFieldClass(Value("ChildNodes"), *children);
  });
}

// Buffers written member by member, for shapes the writer never makes.
class Handmade {
 public:
  MemberOffset Member(ofbs::Type keyTag, Offset key, ofbs::Type valueTag, Offset value) {
    ofbs::MemberBuilder m(b_);
    m.add_key_type(keyTag);
    m.add_key(key);
    m.add_value_type(valueTag);
    m.add_value(value);
    return m.Finish();
  }
  MemberOffset Named(const char* name, ofbs::Type tag, Offset value) {
    return Member(ofbs::Type::TString, Text(name), tag, value);
  }
  Offset Text(const char* text) { return ofbs::CreateTString(b_, b_.CreateString(text)).Union(); }
  Offset Int(int value) { return ofbs::CreateTInt(b_, value).Union(); }
  flatbuffers::FlatBufferBuilder& builder() { return b_; }
  Offset Entry(const std::vector<MemberOffset>& members) {
    return ofbs::CreateTClass(b_, b_.CreateVector(members)).Union();
  }
  std::string Bytes(Offset data) {
    std::vector<MemberOffset> top{Named("version", ofbs::Type::TInt, ofbs::CreateTInt(b_, 2).Union()),
                                  Named("Data", ofbs::Type::TClass, data)};
    b_.Finish(ofbs::CreateTClass(b_, b_.CreateVector(top)));
    return {reinterpret_cast<const char*>(b_.GetBufferPointer()), b_.GetSize()};
  }

 private:
  flatbuffers::FlatBufferBuilder b_;
};

// One nested entry named from three members, itself naming one text twice.
std::string SharedEntry() {
  Handmade h;
  const Offset text = h.Text("a text named twice");
  const Offset shared =
      h.Entry({h.Named("__typename", ofbs::Type::TString, h.Text("table")),
               h.Named("a", ofbs::Type::TString, text), h.Named("b", ofbs::Type::TString, text)});
  return h.Bytes(h.Entry(
      {h.Named("__typename", ofbs::Type::TString, h.Text("Node")), h.Named("one", ofbs::Type::TClass, shared),
       h.Named("two", ofbs::Type::TClass, shared), h.Named("three", ofbs::Type::TClass, shared)}));
}

// A value of no kind (logged by the measure), a key stored as a boolean, a type name stored as a number.
std::string OddMembers() {
  Handmade h;
  const Offset numbered = h.Entry(
      {h.Named("__typename", ofbs::Type::TInt, h.Int(3)), h.Named("x", ofbs::Type::TString, h.Text("x"))});
  return h.Bytes(h.Entry({h.Named("__typename", ofbs::Type::TString, h.Text("Node")),
                          h.Named("nothing", ofbs::Type::TNull, ofbs::CreateTNull(h.builder()).Union()),
                          h.Member(ofbs::Type::TBool, ofbs::CreateTBool(h.builder(), true).Union(),
                                   ofbs::Type::TString, h.Text("under a boolean key")),
                          h.Named("numbered", ofbs::Type::TClass, numbered)}));
}

struct Case {
  const char* what;
  std::function<std::string()> bytes;
};

const std::vector<Case> kCases{
    {"a writer-made tree", WrittenTree},
    {"one text named by many fields", [] { return testing::SharedTextBundle(4096, 30); }},
    {"one entry named three times", SharedEntry},
    {"members the measure reads through checked reads", OddMembers},
};

// The measure of the Data entry, taken in the verifier's walk or by a pass of its own, within `limit`.
struct Measured {
  bool fits = false;
  std::uint64_t spent = 0;
  std::size_t ids = 0;
  std::vector<std::string> log;
};

Measured Measure(const std::string& bytes, std::uint64_t limit, bool walked) {
  Measured out;
  LogCapture log;
  WalkedMeasure measure;
  const BufferPtr buffer = std::make_shared<const std::string>(bytes);
  auto data = walked ? FSerializer::Make()->GetDecoderFromBuffer(buffer, measure)
                     : FSerializer::Make()->GetDecoderFromBuffer(buffer);
  if (!data) return out;
  DecodeBudget budget(limit);
  out.fits = walked ? AttributeMapFits(data->View(), budget, &out.ids, measure)
                    : AttributeMapFits(data->View(), budget, &out.ids);
  out.spent = budget.Spent();
  for (const auto& line : log.Lines()) out.log.push_back(line.text);
  return out;
}

TEST(WalkedMeasureTest, ChargesCountsAndRefusesAsThePassOfItsOwn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bytes();
    const Measured whole = Measure(bytes, ~std::uint64_t{0}, false);
    ASSERT_TRUE(whole.fits);
    ASSERT_GT(whole.spent, 0u);
    // Budgets around the bound: below it the decode's own count decides (and logs its refusal).
    for (std::uint64_t limit :
         {~std::uint64_t{0}, whole.spent, whole.spent - 1, whole.spent / 2, std::uint64_t{600}}) {
      SCOPED_TRACE(limit);
      const Measured own = Measure(bytes, limit, false);
      const Measured walked = Measure(bytes, limit, true);
      EXPECT_EQ(walked.fits, own.fits);
      EXPECT_EQ(walked.spent, own.spent);
      EXPECT_EQ(walked.ids, own.ids);
      EXPECT_EQ(walked.log, own.log);
    }
  }
  EXPECT_EQ(Measure(WrittenTree(), ~std::uint64_t{0}, true).ids, 13u);
}

TEST(WalkedMeasureTest, TheWalkRefusesWhatTheVerifierRefuses) {
  struct Counting : VerifiedTreeVisitor {
    void Entry() override {}
    void Member(const void*, std::uint32_t, bool) override {}
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bytes();
    Counting visitor;
    ASSERT_TRUE(VerifyBundle(bytes));
    EXPECT_TRUE(VerifyBundle(bytes, visitor));
    // Every byte changed in turn, and the buffer cut short.
    std::string changed = bytes;
    for (std::size_t i = 0; i < changed.size() && i < 6000; ++i) {
      for (const char flip : {'\x01', '\x80', '\xff'}) {
        changed[i] = static_cast<char>(bytes[i] ^ flip);
        EXPECT_EQ(VerifyBundle(changed, visitor), VerifyBundle(changed)) << "byte " << i;
      }
      changed[i] = bytes[i];
    }
    for (std::size_t size :
         {std::size_t{0}, std::size_t{3}, std::size_t{7}, bytes.size() / 2, bytes.size() - 1}) {
      const std::string cut = bytes.substr(0, size);
      EXPECT_EQ(VerifyBundle(cut, visitor), VerifyBundle(cut)) << "cut to " << size;
    }
  }
}

}  // namespace
}  // namespace glimmora::core::bundle
