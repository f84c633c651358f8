/*
 * Builds a FlatBuffers bundle in which many fields point at one long text, so the data stands for
 * far more text than its bytes hold. Strings and tables are finished before the tables that refer
 * to them, as the builder requires.
 */
#include "testing/shared_text_bundle.h"

#include <vector>

#include "core/bundle/schema/ofbs_generated.h"

namespace glimmora::testing {
namespace {

using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;

Offset<ofbs::Member> TextMember(FlatBufferBuilder& b, const std::string& key, Offset<ofbs::TString> value) {
  auto keyTable = ofbs::CreateTString(b, b.CreateString(key));
  return ofbs::CreateMember(b, ofbs::Type::TString, keyTable.Union(), ofbs::Type::TString, value.Union());
}

}  // namespace

std::string SharedTextBundle(std::size_t textSize, int fields) {
  // Just a starting capacity, as the builder grows when needed: 1000 characters and 10 fields give
  // 1000 + 480 + 1024 = 2504 bytes.
  FlatBufferBuilder b(textSize + static_cast<std::size_t>(fields) * 48 + 1024);
  const auto shared = ofbs::CreateTString(b, b.CreateString(std::string(textSize, 't')));
  std::vector<Offset<ofbs::Member>> members;
  members.push_back(TextMember(b, "typename", ofbs::CreateTString(b, b.CreateString("table"))));
  // Each field gets its own key but reuses the same value offset, so the text is stored once.
  for (int i = 1; i <= fields; ++i) members.push_back(TextMember(b, "f" + std::to_string(i), shared));
  const auto data = ofbs::CreateTClass(b, b.CreateVector(members));

  const auto versionKey = ofbs::CreateTString(b, b.CreateString("version"));
  const auto version = ofbs::CreateTInt(b, 2);
  const auto dataKey = ofbs::CreateTString(b, b.CreateString("Data"));
  const std::vector<Offset<ofbs::Member>> top = {
      ofbs::CreateMember(b, ofbs::Type::TString, versionKey.Union(), ofbs::Type::TInt, version.Union()),
      ofbs::CreateMember(b, ofbs::Type::TString, dataKey.Union(), ofbs::Type::TClass, data.Union())};
  b.Finish(ofbs::CreateTClass(b, b.CreateVector(top)));
  // The explicit length keeps zero bytes inside the buffer, and the copy outlives the builder.
  return std::string(reinterpret_cast<const char*>(b.GetBufferPointer()), b.GetSize());
}

}  // namespace glimmora::testing
