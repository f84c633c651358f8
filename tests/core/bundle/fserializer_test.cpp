// The binary encoders and decoders: what is written, what is left out, how keys and kinds come back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/bundle/attribute_map.h"
#include "core/bundle/bundle_classes.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/opened_bundle.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/rtti_manager.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::core::bundle {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

constexpr const char* kInvalid = "Flatbuffer deserializer: Invalid buffer";

// A bundle {version, Data} whose Data entry the callback fills after its type name.
std::string Bundle(const std::function<void(FEncoder&)>& fill, std::int64_t version = 2) {
  // The type name is written first, so it is the entry's member 1 for a decoder and the callback's
  // first field is member 2. The entry is filled before SetFieldClass attaches it to the root, and
  // the buffer is taken last.
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), version);
  auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
  data->SetTypename("Thing");
  fill(*data);
  root->SetFieldClass(Value("Data"), *data);
  return *serializer->GetBuffer().asString();
}

const ofbs::TClass* DataEntry(const std::string& bytes) {
  // FlatBuffers vectors count from 0, so Get(1) is the root's second member. The result points
  // into the caller's bytes, which must outlive it, and nothing is verified on the way, so this
  // suits only buffers the tests wrote themselves.
  return ofbs::GetTClass(bytes.data())->members()->Get(1)->value_as_TClass();
}

// Whether the single field (slot 0) of a scalar table is present in the buffer.
bool HasValueField(const void* table) {
  // A vtable starts with two 16-bit sizes, so the entry of slot 0 lies at byte 4. CheckField tells
  // a stored value from one left out as the default, which the generated accessors cannot do.
  return reinterpret_cast<const flatbuffers::Table*>(table)->CheckField(4);
}

TEST(FSerializer, ClassesAreRegisteredByName) {
  DefineBundleClasses(runtime::Current().Get<value::ClassTable>());
  for (const char* name : {"Serializer", "FEncoder", "FDecoder", "MSerializer", "MEncoder"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(runtime::Current().Get<RttiManager>().GetClass(name));
  }
  auto serializer = FSerializer::Make();
  EXPECT_TRUE(GetStaticID(*serializer).isString()) << "serializers run Object's initialiser";
  EXPECT_TRUE(GetStaticID(*serializer->NewEncoder()).isAbsent());
}

TEST(FSerializer, GetBufferAnswersOnce) {
  auto none = FSerializer::Make();
  EXPECT_TRUE(none->GetBuffer().isAbsent()) << "no encoder was handed out";
  EXPECT_TRUE(none->GetBuffer().isAbsent());

  auto serializer = FSerializer::Make();
  // The encoder's handle is dropped at the end of this statement, yet the serializer still
  // produces its buffer from it and goes on counting it afterwards.
  serializer->NewEncoder()->SetFieldInt(Value("version"), 2);
  EXPECT_TRUE(serializer->GetBuffer().isString());
  EXPECT_TRUE(serializer->GetBuffer().isAbsent());
  EXPECT_EQ(serializer->EncoderCount(), 1u);
}

// The first member gives the version and the second the data entry; the odd text key and the
// number key 12 show that the names are not consulted.
TEST(FSerializer, RootIsReadByPositionWhateverItsKeys) {
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("not version"), 7);
  auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
  data->SetTypename("Thing");
  root->SetFieldClass(Int(12), *data);
  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(*serializer->GetBuffer().asString());
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->GetVersion(), Int(7));
  EXPECT_EQ(decoder->AsString(1), "Thing");
}

TEST(FSerializer, RootsOfTheWrongShapeReadNothingAndKeepTheVersion) {
  auto reader = FSerializer::Make();
  // A good read first, so that the reader holds version 2 when the bad roots arrive. They carry
  // version 9 where they carry one, and a reader that stored the version before checking the shape
  // would then answer 9.
  ASSERT_TRUE(reader->GetDecoderFromBuffer(Bundle([](FEncoder&) {}, 2)));
  ASSERT_EQ(reader->GetVersion(), Int(2));

  struct Case {
    const char* name;
    std::function<void(FSerializer&)> write;
  };
  const Case cases[] = {
      {"empty root", [](FSerializer& s) { s.NewEncoder(); }},
      {"one member", [](FSerializer& s) { s.NewEncoder()->SetFieldInt(Value("version"), 9); }},
      {"three members",
       [](FSerializer& s) {
         // The first two members are valid here, so the extra third one is all that can cause the
         // refusal.
         auto root = s.NewEncoder();
         root->SetFieldInt(Value("version"), 9);
         auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
         data->SetTypename("Thing");
         root->SetFieldClass(Value("Data"), *data);
         root->SetFieldString(Value("extra"), "x");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto writer = FSerializer::Make();
    c.write(*writer);
    LogCapture log;
    // The same reader serves all the cases in turn, so each failure must also leave it usable for
    // the next.
    EXPECT_FALSE(reader->GetDecoderFromBuffer(*writer->GetBuffer().asString()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, kInvalid));
    EXPECT_EQ(reader->GetVersion(), Int(2));
  }
}

// FlatBuffers leaves out a scalar equal to its default unless told otherwise. The tables of the
// zero numbers are still written, with no value field inside, and read back as 0.
TEST(FSerializer, BooleansAreAlwaysWrittenAndDefaultsAreNot) {
  const std::string bytes = Bundle([](FEncoder& e) {
    e.SetFieldBool(Value("off"), false);
    e.SetFieldBool(Value("on"), true);
    e.SetFieldInt(Value("zero"), 0);
    e.SetFieldDouble(Value("nought"), 0.0);
    e.SetFieldFloat(Value("small"), 0.0);
    e.SetFieldInt(Int(0), 5);
    e.SetFieldString(Value("empty"), "");
    e.SetFieldReference(Value("nothing"), "");
  });
  const auto* members = DataEntry(bytes)->members();
  // Eight fields are set and two are dropped, which leaves six, plus the type name.
  ASSERT_EQ(members->size(), 7u) << "the empty string and the empty reference are left out";
  // These are positions counted from 0, while the decoder below counts from 1: member 1 here is
  // the decoder's field 2.
  const auto* off = members->Get(1)->value_as_TBool();
  const auto* on = members->Get(2)->value_as_TBool();
  ASSERT_TRUE(off && on);
  EXPECT_TRUE(HasValueField(off)) << "false is stored as the byte 0";
  EXPECT_FALSE(off->value());
  EXPECT_TRUE(on->value());
  EXPECT_FALSE(HasValueField(members->Get(3)->value_as_TInt()));
  EXPECT_FALSE(HasValueField(members->Get(4)->value_as_TDouble()));
  EXPECT_FALSE(HasValueField(members->Get(5)->value_as_TFloat()));
  EXPECT_FALSE(HasValueField(members->Get(6)->key_as_TInt())) << "the key 0 is not written";

  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  EXPECT_FALSE(decoder->AsBool(2));
  EXPECT_TRUE(decoder->AsBool(3));
  EXPECT_EQ(decoder->AsInt(4), 0);
  EXPECT_EQ(decoder->AsDouble(5), 0.0);
  EXPECT_EQ(decoder->AsFloat(6), 0.0f);
  // The key's TInt table is present but holds no value, so the key must come back as the integer 0
  // and not as absent.
  EXPECT_EQ(decoder->GetFieldName(7), Int(0));
  EXPECT_EQ(decoder->AsInt(7), 5);
}

TEST(FSerializer, NumberKeysComeBackAsNumbersAndTextKeysAsText) {
  const std::string bytes = Bundle([](FEncoder& e) {
    e.SetFieldString(Int(3), "three");
    e.SetFieldString(Value("3"), "text three");
    e.SetFieldString(Value("1"), "text one");
    // A double with a whole value is accepted as a key and stored as an integer, so it is expected
    // back as Int(4).
    e.SetFieldString(Num(4.0), "four");
    e.SetFieldString(Int(-2), "minus two");
  });
  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  const auto* members = DataEntry(bytes)->members();
  EXPECT_EQ(members->Get(1)->key_type(), ofbs::Type::TInt);
  EXPECT_EQ(members->Get(2)->key_type(), ofbs::Type::TString);

  struct Case {
    std::int64_t index;
    Value key;
  };
  // Indices start at 2 because the type name is field 1.
  const Case cases[] = {{2, Int(3)}, {3, Value("3")}, {4, Value("1")}, {5, Int(4)}, {6, Int(-2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const Value key = decoder->GetFieldName(c.index);
    // The kind is compared apart from the value, so a key that came back as a number of another
    // kind fails here even if the two values compare equal.
    EXPECT_EQ(key.kind(), c.key.kind());
    EXPECT_EQ(key, c.key);
  }
  TablePtr map = ReadAttributeMap(*decoder);
  EXPECT_EQ(map->rawget(Int(3)), Value("three"));
  EXPECT_EQ(map->rawget("3"), Value("text three"));
  EXPECT_EQ(map->rawget("1"), Value("text one"));
  // The text key "1" must not answer for the integer 1: the map keeps the two apart just as the
  // buffer does.
  EXPECT_EQ(map->rawget(Int(1)), Value());
}

TEST(FSerializer, KeysAndIntegersOutsideTheStoredRangeAreRefused) {
  LogCapture log;
  const std::string bytes = Bundle([](FEncoder& e) {
    // 2^31 is 2147483648, one more than the largest 32-bit signed integer.
    e.SetFieldString(Int(std::int64_t{1} << 31), "too big");
    e.SetFieldString(Num(1.5), "not whole");
    e.SetFieldString(Bool(true), "not a key");
    e.SetFieldInt(Value("big"), std::int64_t{1} << 40);
    // The smallest 32-bit value is still in range, both as key and as value, so this is the one
    // field that gets through.
    e.SetFieldInt(Int(-2147483648LL), -2147483648LL);
  });
  // One message for each refused field: three bad keys and one value that is too large.
  EXPECT_EQ(log.Count("FEncoder"), 4u);
  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  // The type name and the one accepted field; a refused field leaves no empty member behind.
  ASSERT_EQ(decoder->GetLength(), 2);
  EXPECT_EQ(decoder->GetFieldName(2), Int(-2147483648LL));
  EXPECT_EQ(decoder->AsInt(2), -2147483648LL);
}

TEST(FSerializer, ValuesReadThroughAnyKindOfTable) {
  const std::string bytes = Bundle([](FEncoder& e) {
    e.SetFieldReference(Value("target"), "0123abcd");
    e.SetFieldString(Value("name"), "plain");
    e.SetFieldInt(Value("count"), 42);
    e.SetFieldFloat(Value("scale"), 0.25);
  });
  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->GetFieldType(2), FDatatype::DT_REFERENCE);
  // References and strings both hold their text in the same single slot, so either accessor reads
  // either one; GetFieldType is what tells them apart.
  EXPECT_EQ(decoder->AsString(2), "0123abcd");
  EXPECT_EQ(decoder->AsReference(2), "0123abcd");
  EXPECT_EQ(decoder->AsReference(3), "plain");
  EXPECT_EQ(decoder->GetFieldType(4), FDatatype::DT_INT);
  EXPECT_EQ(decoder->AsInt(4), 42);
  EXPECT_EQ(decoder->GetFieldType(5), FDatatype::DT_FLOAT);
  // 0.25 has an exact binary form, so the exact comparison holds after the double is narrowed to a
  // float.
  EXPECT_EQ(decoder->AsFloat(5), 0.25f);
  // Outside 1..GetLength(): defaults and none, never a read.
  EXPECT_EQ(decoder->AsInt(0), 0);
  EXPECT_EQ(decoder->AsString(99), std::nullopt);
  EXPECT_FALSE(decoder->AsClass(-1));
  // The entry has five fields, the type name and four values, so 6 is the first position past the
  // end.
  EXPECT_TRUE(decoder->GetFieldName(6).isAbsent());
}

TEST(FSerializer, NestedEntriesKeepTheirOrderAndReferenceRecordsTheirPlace) {
  const std::string bytes = Bundle([](FEncoder& e) {
    // The nested entry is completed before it is attached, and the field set after it checks that
    // the parent can go on being written and keeps its order.
    auto list = std::static_pointer_cast<FEncoder>(e.GetChild());
    list->SetTypename("table");
    list->SetFieldReference(Int(1), "a");
    list->SetFieldReference(Int(2), "b");
    list->SetFieldReference(Int(3), "c");
    e.SetFieldClass(Value("targets"), *list);
    e.SetFieldString(Value("after"), "x");
  });
  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->GetFieldType(2), FDatatype::DT_CLASS);
  auto list = decoder->AsClass(2);
  ASSERT_TRUE(list);
  // The type name counts as a field here, so three references give a length of 4, whereas
  // fieldCount in the map below leaves it out and is 3.
  EXPECT_EQ(list->GetLength(), 4);
  // A nested decoder answers with the version of the whole bundle, as the entry has none of its
  // own.
  EXPECT_EQ(list->GetVersion(), Int(2));

  TablePtr map = ReadAttributeMap(*decoder);
  TablePtr targets = map->rawget("targets").asTable();
  ASSERT_TRUE(targets);
  EXPECT_EQ(targets->rawget("__typename"), Value("table"));
  for (std::int64_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    TablePtr ref = targets->rawget(i).asTable();
    ASSERT_TRUE(ref);
    // The letter follows from the index: i = 2 gives 'a' + 1, which is "b".
    EXPECT_EQ(ref->rawget("refid"), Value(std::string(1, static_cast<char>('a' + i - 1))));
    EXPECT_EQ(ref->rawget("fieldName"), Int(i));
    EXPECT_EQ(ref->rawget("fieldCount"), Int(3));
    EXPECT_EQ(ref->rawget("parentName"), Value("targets"));
    EXPECT_EQ(ref->rawget("number"), Int(i));
  }
  EXPECT_EQ(map->rawget("after"), Value("x"));
}

TEST(FSerializer, DecodersOfTheSameSerializerReadWhatItProduced) {
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), 1);
  auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
  data->SetTypename("PrefabNode");
  root->SetFieldClass(Value("Data"), *data);
  // The serializer that wrote the buffer also reads it. The version it reports afterwards comes
  // from this decode.
  auto decoder = serializer->GetDecoderFromBuffer(*serializer->GetBuffer().asString());
  ASSERT_TRUE(decoder);
  EXPECT_EQ(serializer->GetVersion(), Int(1));
  EXPECT_EQ(decoder->AsString(1), "PrefabNode");
  EXPECT_EQ(serializer->DecoderCount(), 2u) << "the root entry's decoder and the Data entry's";
}

// A bundle written member by member with the raw builder, as another tool might: any key and
// value tags, the members of "Data" under a version-2 top entry.
class RawBundle {
 public:
  using Offset = flatbuffers::Offset<void>;

  // The key and value tables must be finished before this is called, since FlatBuffers cannot
  // start one table inside another. The tags are written as given and not compared with the
  // tables, which lets a test store any pairing. All offsets must come from this object's builder.
  flatbuffers::Offset<ofbs::Member> Member(ofbs::Type keyTag, Offset key, ofbs::Type valueTag, Offset value) {
    ofbs::MemberBuilder m(b_);
    m.add_key_type(keyTag);
    m.add_key(key);
    m.add_value_type(valueTag);
    m.add_value(value);
    return m.Finish();
  }
  // A member under a text key.
  flatbuffers::Offset<ofbs::Member> Named(const char* name, ofbs::Type tag, Offset value) {
    // The key's text is built while the arguments are evaluated, thus before Member opens its own
    // table.
    return Member(ofbs::Type::TString, Text(name), tag, value);
  }
  Offset Text(const char* text) { return ofbs::CreateTString(b_, b_.CreateString(text)).Union(); }
  flatbuffers::FlatBufferBuilder& builder() { return b_; }

  // The bytes of the bundle whose "Data" entry holds `fields`.
  std::string Bytes(const std::vector<flatbuffers::Offset<ofbs::Member>>& fields) {
    // The entry comes first because an offset can only refer to something already built. No type
    // name is added, so the caller has to pass it as the first field.
    auto data = ofbs::CreateTClass(b_, b_.CreateVector(fields));
    std::vector<flatbuffers::Offset<ofbs::Member>> top;
    top.push_back(Named("version", ofbs::Type::TInt, ofbs::CreateTInt(b_, 2).Union()));
    top.push_back(Named("Data", ofbs::Type::TClass, data.Union()));
    // Finishing closes the builder's buffer, so Bytes is for one call per object. The result is a
    // copy that does not depend on the builder.
    b_.Finish(ofbs::CreateTClass(b_, b_.CreateVector(top)));
    return std::string(reinterpret_cast<const char*>(b_.GetBufferPointer()), b_.GetSize());
  }

 private:
  flatbuffers::FlatBufferBuilder b_;
};

// Values whose tags have no field kind.
TEST(FSerializer, TagsWithoutAKindAreReportedAndLeftOut) {
  RawBundle raw;
  auto& b = raw.builder();
  std::vector<flatbuffers::Offset<ofbs::Member>> fields;
  fields.push_back(raw.Named("typename", ofbs::Type::TString, raw.Text("T")));
  fields.push_back(raw.Named("null", ofbs::Type::TNull, ofbs::CreateTNull(b).Union()));
  fields.push_back(raw.Named("short", ofbs::Type::TShort, ofbs::CreateTShort(b, 3).Union()));
  fields.push_back(raw.Named("ushort", ofbs::Type::TUShort, ofbs::CreateTUShort(b, 3).Union()));
  fields.push_back(raw.Named("uint", ofbs::Type::TUInt, ofbs::CreateTUInt(b, 3).Union()));
  fields.push_back(
      raw.Named("native", ofbs::Type::TNative, ofbs::CreateTNativeDirect(b, 2, nullptr).Union()));
  fields.push_back(raw.Named("int64", ofbs::Type::TInt64, ofbs::CreateTInt64(b, 3).Union()));
  fields.push_back(raw.Named("uint64", ofbs::Type::TUInt64, ofbs::CreateTUInt64(b, 3).Union()));
  // A null offset is not stored, so this member has a key but no value at all.
  fields.push_back(raw.Named("none", ofbs::Type::NONE, 0));
  fields.push_back(raw.Named("kept", ofbs::Type::TDouble, ofbs::CreateTDouble(b, 2.5).Union()));
  const std::string bytes = raw.Bytes(fields);

  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  LogCapture log;
  // Fields 2 to 9 are the eight without a kind; field 1 is the type name and field 10 is "kept".
  // Each query logs its own message, hence the count of 8.
  for (std::int64_t i = 2; i <= 9; ++i) EXPECT_EQ(decoder->GetFieldType(i), std::nullopt) << i;
  EXPECT_EQ(log.Count("Unknow type"), 8u);
  // Without clearing, the messages from the loop would be added to those of the map and give 16.
  log.Clear();
  TablePtr map = ReadAttributeMap(*decoder);
  EXPECT_EQ(log.Count("Unknow type"), 8u);
  // The type name, stored as "__typename", and "kept".
  EXPECT_EQ(map->count(), 2u);
  EXPECT_EQ(map->rawget("kept"), Num(2.5));
  // Opened to be read in place, the bytes are measured once against the budget; that pass reports
  // the same members, and the record holds what the map holds.
  log.Clear();
  std::optional<OpenedBundle> opened = OpenBundle(bytes);
  ASSERT_TRUE(opened);
  EXPECT_EQ(log.Count("Unknow type"), 8u);
  EXPECT_EQ(opened->root.Get("kept").plain(), Num(2.5));
  EXPECT_TRUE(opened->root.Get("null").isAbsent());
}

// A key stored as a table of another kind than a text is read as a text only if it verifies as one;
// the decode, the budget's measure and the record read in place agree on what is kept.
TEST(FSerializer, KeysOfAnotherKindAreCheckedAgainstTheBuffer) {
  RawBundle raw;
  auto& b = raw.builder();
  std::vector<flatbuffers::Offset<ofbs::Member>> fields;
  fields.push_back(raw.Named("typename", ofbs::Type::TString, raw.Text("T")));
  // The compiler may build the two double tables in either order, but both are complete before
  // Member runs, so the offsets are valid either way.
  fields.push_back(raw.Member(ofbs::Type::TDouble, ofbs::CreateTDouble(b, 7.25).Union(), ofbs::Type::TDouble,
                              ofbs::CreateTDouble(b, 1.5).Union()));
  fields.push_back(raw.Named("kept", ofbs::Type::TDouble, ofbs::CreateTDouble(b, 2.5).Union()));
  const std::string bytes = raw.Bytes(fields);

  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(bytes);
  ASSERT_TRUE(decoder);
  LogCapture log;
  TablePtr map = ReadAttributeMap(*decoder);
  ASSERT_TRUE(map);
  const std::size_t refusals = log.Count("cannot be read as TString");
  // At least one and not an exact number, because how often the key is tried during a decode is
  // not part of what is promised here.
  EXPECT_GE(refusals, 1u) << "a double read as a text key is refused, and the refusal logged";
  EXPECT_EQ(map->count(), 2u);
  EXPECT_EQ(map->rawget("kept"), Num(2.5));
  log.Clear();
  std::optional<OpenedBundle> opened = OpenBundle(bytes);
  ASSERT_TRUE(opened);
  EXPECT_GE(log.Count("cannot be read as TString"), 1u);
  // The record is counted member by member, since looking up "kept" alone would not reveal an
  // extra member under a bad key. The count must equal the map's 2.
  std::size_t members = 0;
  opened->root.ForEach([&](const Value&, const RecordField&) { ++members; });
  EXPECT_EQ(members, 2u);
  EXPECT_EQ(opened->root.Get("kept").plain(), Num(2.5));
}

}  // namespace
}  // namespace glimmora::core::bundle
