// A bundle laid out by hand from the format description: the bytes below are what any writer of the
// format produces for this tree (fields added in slot order, vtables shared where identical), so a
// file made elsewhere decodes to the expected tree and our encoder writes the very same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/bundle/attribute_map.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "testing/test_class.h"

namespace glimmora::core::bundle {
namespace {

// root { "version": TInt 2, "Data": TClass { "typename": "N", "on": TBool false, 7: TDouble 0.5,
//                                            "r": TRefrence "id" } }
const std::uint8_t kGolden[] = {
    0x08, 0x00, 0x00, 0x00,  // +0x000 root: offset of the root TClass
    0x00, 0x00, 0x00, 0x00,  // +0x004 padding (the buffer is aligned for the double below)
    0xa2, 0xfe, 0xff, 0xff,  // +0x008 root TClass: soffset to its vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x00C   members -> +0x10
    0x02, 0x00, 0x00, 0x00,  // +0x010 root members: 2 entries
    0x30, 0x01, 0x00, 0x00,  // +0x014   [1] -> Member "version" (+0x144)
    0x04, 0x00, 0x00, 0x00,  // +0x018   [2] -> Member "Data" (+0x1C)
    0x2c, 0xff, 0xff, 0xff,  // +0x01C Member "Data": soffset to vtable (+0xF0)
    0x10, 0x00, 0x00, 0x00,  // +0x020   value -> TClass (+0x30)
    0x00, 0x00, 0x00, 0x0b,  // +0x024   padding, value tag 11 (TClass)
    0x10, 0x00, 0x00, 0x00,  // +0x028   key -> TString (+0x38)
    0x00, 0x00, 0x00, 0x09,  // +0x02C   padding, key tag 9 (TString)
    0xca, 0xfe, 0xff, 0xff,  // +0x030 TClass of "Data": soffset to vtable (+0x166)
    0x18, 0x00, 0x00, 0x00,  // +0x034   members -> +0x4C
    0xd2, 0xfe, 0xff, 0xff,  // +0x038 key TString: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x03C   value -> "Data" (+0x40)
    0x04, 0x00, 0x00, 0x00,  // +0x040 string length 4
    0x44, 0x61, 0x74, 0x61,  // +0x044 "Data"
    0x00, 0x00, 0x00, 0x00,  // +0x048 terminator, padding
    0x04, 0x00, 0x00, 0x00,  // +0x04C "Data" members: 4 entries
    0xac, 0x00, 0x00, 0x00,  // +0x050   [1] -> Member "typename" (+0xFC)
    0x6c, 0x00, 0x00, 0x00,  // +0x054   [2] -> Member "on" (+0xC0)
    0x3c, 0x00, 0x00, 0x00,  // +0x058   [3] -> Member 7 (+0x94)
    0x04, 0x00, 0x00, 0x00,  // +0x05C   [4] -> Member "r" (+0x60)
    0x70, 0xff, 0xff, 0xff,  // +0x060 Member "r": soffset to vtable (+0xF0)
    0x10, 0x00, 0x00, 0x00,  // +0x064   value -> TRefrence (+0x74)
    0x00, 0x00, 0x00, 0x0e,  // +0x068   padding, value tag 14 (TRefrence)
    0x18, 0x00, 0x00, 0x00,  // +0x06C   key -> TString (+0x84)
    0x00, 0x00, 0x00, 0x09,  // +0x070   padding, key tag 9 (TString)
    0x0e, 0xff, 0xff, 0xff,  // +0x074 TRefrence: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x078   value -> "id" (+0x7C)
    0x02, 0x00, 0x00, 0x00,  // +0x07C string length 2
    0x69, 0x64, 0x00, 0x00,  // +0x080 "id", terminator, padding
    0x1e, 0xff, 0xff, 0xff,  // +0x084 key TString: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x088   value -> "r" (+0x8C)
    0x01, 0x00, 0x00, 0x00,  // +0x08C string length 1
    0x72, 0x00, 0x00, 0x00,  // +0x090 "r", terminator, padding
    0x5c, 0xff, 0xff, 0xff,  // +0x094 Member 7: soffset to vtable (+0x138)
    0x14, 0x00, 0x00, 0x00,  // +0x098   value -> TDouble (+0xAC)
    0x00, 0x00, 0x00, 0x08,  // +0x09C   padding, value tag 8 (TDouble)
    0x18, 0x00, 0x00, 0x00,  // +0x0A0   key -> TInt (+0xB8)
    0x00, 0x05, 0x06, 0x00,  // +0x0A4   padding, key tag 5 (TInt); TDouble vtable: size 6,
    0x0c, 0x00, 0x04, 0x00,  // +0x0A8   table size 12 | value at 4
    0x06, 0x00, 0x00, 0x00,  // +0x0AC TDouble: soffset to vtable (+0xA6)
    0x00, 0x00, 0x00, 0x00,  // +0x0B0   value 0.5
    0x00, 0x00, 0xe0, 0x3f, 0x52, 0xff, 0xff, 0xff,  // +0x0B8 key TInt: soffset to vtable (+0x166)
    0x07, 0x00, 0x00, 0x00,                          // +0x0BC   value 7
    0x88, 0xff, 0xff, 0xff,                          // +0x0C0 Member "on": soffset to vtable (+0x138)
    0x14, 0x00, 0x00, 0x00,                          // +0x0C4   value -> TBool (+0xD8)
    0x00, 0x00, 0x00, 0x02,                          // +0x0C8   padding, value tag 2 (TBool)
    0x14, 0x00, 0x00, 0x00,                          // +0x0CC   key -> TString (+0xE0)
    0x00, 0x09, 0x06, 0x00,  // +0x0D0   padding, key tag 9 (TString); TBool vtable: size 6,
    0x08, 0x00, 0x07, 0x00,  // +0x0D4   table size 8 | value at 7
    0x06, 0x00, 0x00, 0x00,  // +0x0D8 TBool: soffset to vtable (+0xD2)
    0x00, 0x00, 0x00, 0x00,  // +0x0DC   padding, value 0: false is written
    0x7a, 0xff, 0xff, 0xff,  // +0x0E0 key TString: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x0E4   value -> "on" (+0xE8)
    0x02, 0x00, 0x00, 0x00,  // +0x0E8 string length 2
    0x6f, 0x6e, 0x00, 0x00,  // +0x0EC "on", terminator, padding
    0x0c, 0x00, 0x14, 0x00,  // +0x0F0 Member vtable A: size 12, table size 20
    0x13, 0x00, 0x0c, 0x00,  // +0x0F4   slot 0 key tag at 19 | slot 1 key at 12
    0x0b, 0x00, 0x04, 0x00,  // +0x0F8   slot 2 value tag at 11 | slot 3 value at 4
    0x0c, 0x00, 0x00, 0x00,  // +0x0FC Member "typename": soffset to vtable (+0xF0)
    0x10, 0x00, 0x00, 0x00,  // +0x100   value -> TString (+0x110)
    0x00, 0x00, 0x00, 0x09,  // +0x104   padding, value tag 9 (TString)
    0x18, 0x00, 0x00, 0x00,  // +0x108   key -> TString (+0x120)
    0x00, 0x00, 0x00, 0x09,  // +0x10C   padding, key tag 9 (TString)
    0xaa, 0xff, 0xff, 0xff,  // +0x110 value TString: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x114   value -> "N" (+0x118)
    0x01, 0x00, 0x00, 0x00,  // +0x118 string length 1
    0x4e, 0x00, 0x00, 0x00,  // +0x11C "N", terminator, padding
    0xba, 0xff, 0xff, 0xff,  // +0x120 key TString: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x124   value -> "typename" (+0x128)
    0x08, 0x00, 0x00, 0x00,  // +0x128 string length 8
    0x74, 0x79, 0x70, 0x65,  // +0x12C "type"
    0x6e, 0x61, 0x6d, 0x65,  // +0x130 "name"
    0x00, 0x00, 0x00, 0x00,  // +0x134 terminator, padding
    0x0c, 0x00, 0x12, 0x00,  // +0x138 Member vtable B: size 12, table size 18
    0x11, 0x00, 0x0c, 0x00,  // +0x13C   slot 0 key tag at 17 | slot 1 key at 12
    0x0b, 0x00, 0x04, 0x00,  // +0x140   slot 2 value tag at 11 | slot 3 value at 4
    0x0c, 0x00, 0x00, 0x00,  // +0x144 Member "version": soffset to vtable (+0x138)
    0x14, 0x00, 0x00, 0x00,  // +0x148   value -> TInt (+0x15C)
    0x00, 0x00, 0x00, 0x05,  // +0x14C   padding, value tag 5 (TInt)
    0x1c, 0x00, 0x00, 0x00,  // +0x150   key -> TString (+0x16C)
    0x00, 0x09, 0x06, 0x00,  // +0x154   padding, key tag 9 (TString); TInt vtable: size 6,
    0x0a, 0x00, 0x04, 0x00,  // +0x158   table size 10 | value at 4
    0x06, 0x00, 0x00, 0x00,  // +0x15C TInt: soffset to vtable (+0x156)
    0x02, 0x00, 0x00, 0x00,  // +0x160   value 2
    0x00, 0x00, 0x06, 0x00,  // +0x164   padding | shared vtable of the one-offset tables: size 6,
    0x08, 0x00, 0x04, 0x00,  // +0x168   table size 8 | slot 0 at 4
    0x06, 0x00, 0x00, 0x00,  // +0x16C key TString: soffset to vtable (+0x166)
    0x04, 0x00, 0x00, 0x00,  // +0x170   value -> "version" (+0x174)
    0x07, 0x00, 0x00, 0x00,  // +0x174 string length 7
    0x76, 0x65, 0x72, 0x73,  // +0x178 "vers"
    0x69, 0x6f, 0x6e, 0x00,  // +0x17C "ion", terminator
};

std::string GoldenBytes() {
  return std::string(reinterpret_cast<const char*>(kGolden), sizeof(kGolden));
}

std::uint16_t U16(const std::string& b, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// Tags and field kinds are stored and compared as numbers by other tools: they never move.
TEST(GoldenBundle, UnionTagsAndFieldKindsKeepTheirNumbers) {
  const std::pair<ofbs::Type, int> tags[] = {
      {ofbs::Type::NONE, 0},    {ofbs::Type::TNull, 1},    {ofbs::Type::TBool, 2},
      {ofbs::Type::TShort, 3},  {ofbs::Type::TUShort, 4},  {ofbs::Type::TInt, 5},
      {ofbs::Type::TUInt, 6},   {ofbs::Type::TFloat, 7},   {ofbs::Type::TDouble, 8},
      {ofbs::Type::TString, 9}, {ofbs::Type::TNative, 10}, {ofbs::Type::TClass, 11},
      {ofbs::Type::TInt64, 12}, {ofbs::Type::TUInt64, 13}, {ofbs::Type::TRefrence, 14},
  };
  for (const auto& [tag, number] : tags) EXPECT_EQ(static_cast<int>(tag), number) << ofbs::EnumNameType(tag);
  EXPECT_EQ(static_cast<int>(ofbs::Type::MAX), 14);
  const std::pair<FDatatype, int> kinds[] = {
      {FDatatype::DT_BOOL, 0},      {FDatatype::DT_INT, 1},    {FDatatype::DT_FLOAT, 2},
      {FDatatype::DT_DOUBLE, 3},    {FDatatype::DT_STRING, 4}, {FDatatype::DT_CLASS, 5},
      {FDatatype::DT_REFERENCE, 6},
  };
  for (const auto& [kind, number] : kinds) EXPECT_EQ(static_cast<int>(kind), number);
}

TEST(GoldenBundle, MemberVtablesHoldTheFourSlotsInOrder) {
  const std::string b = GoldenBytes();
  // Both Member vtables: 4 bytes of header, then slots 0..3 at vtable bytes 4, 6, 8, 10.
  for (std::size_t vt : {0xF0u, 0x138u}) {
    SCOPED_TRACE(vt);
    EXPECT_EQ(U16(b, vt), 12);
    const std::uint16_t keyTag = U16(b, vt + 4), key = U16(b, vt + 6), valueTag = U16(b, vt + 8),
                        value = U16(b, vt + 10);
    EXPECT_GT(keyTag, key);
    EXPECT_GT(key, valueTag);
    EXPECT_GT(valueTag, value);
  }
  // The false boolean is present as the byte 0.
  EXPECT_EQ(U16(b, 0xD2 + 4), 7);
  EXPECT_EQ(b[0xD8 + 7], 0);
}

TEST(GoldenBundle, DecodesToTheExpectedTree) {
  auto serializer = FSerializer::Make();
  auto data = serializer->GetDecoderFromBuffer(GoldenBytes());
  ASSERT_TRUE(data);
  EXPECT_EQ(serializer->GetVersion(), Int(2));
  ASSERT_EQ(data->GetLength(), 4);
  EXPECT_EQ(data->GetFieldName(1), Value("typename"));
  EXPECT_EQ(data->AsString(1), "N");
  EXPECT_EQ(data->GetFieldName(2), Value("on"));
  EXPECT_EQ(data->GetFieldType(2), FDatatype::DT_BOOL);
  EXPECT_FALSE(data->AsBool(2));
  EXPECT_TRUE(data->GetFieldName(3).isInteger());
  EXPECT_EQ(data->GetFieldName(3), Int(7));
  EXPECT_EQ(data->GetFieldType(3), FDatatype::DT_DOUBLE);
  EXPECT_EQ(data->AsDouble(3), 0.5);
  EXPECT_EQ(data->GetFieldType(4), FDatatype::DT_REFERENCE);
  EXPECT_EQ(data->AsReference(4), "id");

  TablePtr map = ReadAttributeMap(*data);
  EXPECT_EQ(map->rawget("__typename"), Value("N"));
  EXPECT_EQ(map->rawget("on"), Bool(false));
  EXPECT_TRUE(map->rawget(Int(7)).isNumber());
  EXPECT_EQ(map->rawget(Int(7)), Num(0.5));
  TablePtr ref = map->rawget("r").asTable();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->rawget("__typename"), Value("reference"));
  EXPECT_EQ(ref->rawget("refid"), Value("id"));
  EXPECT_EQ(ref->rawget("fieldName"), Value("r"));
  EXPECT_EQ(ref->rawget("fieldCount"), Int(3));
  EXPECT_EQ(ref->rawget("number"), Int(3));
  EXPECT_TRUE(ref->rawget("parentName").isAbsent());
}

TEST(GoldenBundle, EncodingTheTreeGivesTheSameBytes) {
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), 2);
  auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
  data->SetTypename("N");
  data->SetFieldBool(Value("on"), false);
  data->SetFieldDouble(Int(7), 0.5);
  data->SetFieldReference(Value("r"), "id");
  root->SetFieldClass(Value("Data"), *data);
  Value buffer = serializer->GetBuffer();
  ASSERT_TRUE(buffer.isString());
  const std::string& bytes = *buffer.asString();
  const std::string golden = GoldenBytes();
  ASSERT_EQ(bytes.size(), golden.size());
  for (std::size_t i = 0; i < golden.size(); ++i)
    ASSERT_EQ(bytes[i], golden[i]) << "first difference at byte " << i;
}

}  // namespace
}  // namespace glimmora::core::bundle
