// Maths values written by the bundle writer, through the binary bundle and the memory table, and read
// back by the loader: every kind comes back equal, and a malformed record is logged and left out.
#include <gtest/gtest.h>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/maths_entry.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::bundle_loading::test {
namespace {

// Every element differs and tells its place: column 2, row 1 holds 10 * 1 + 2 + 0.5 = 12.5. A
// mix-up of rows and columns therefore changes the matrix and fails the compare.
maths::Matrix33 Matrix3() {
  maths::Matrix33 m;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) m[col][row] = static_cast<float>(10 * row + col) + 0.5f;
  return m;
}

// Built like Matrix3 but with 0.25 taken off, so the first element is negative: column 0, row 0
// holds -0.25, and column 3, row 2 holds 22.75.
maths::Matrix44 Matrix4() {
  maths::Matrix44 m;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) m[col][row] = static_cast<float>(10 * row + col) - 0.25f;
  return m;
}

// Pairs a value with the type name its stored record must carry.
struct MathsCase {
  const char* typeName;
  Value value;
};

// Values such as 0.1f and 0.2f have no exact binary form. As the tests compare for equality, a
// form that dropped digits on the way would fail.
std::vector<MathsCase> Cases() {
  return {{"vector1", Value(maths::vector1{-3.5f})},
          {"vector2", Value(maths::vector2(1.25f, -2.0f))},
          {"vector3", Value(maths::vector3(0.1f, 2.0f, -7.75f))},
          {"vector4", Value(maths::vector4(1.0f, 2.0f, 3.0f, 4.5f))},
          {"Quaternion", Value(maths::Quaternion(0.5f, -0.5f, 0.5f, 0.5f))},
          {"Color", Value(maths::Color{0.2f, 0.4f, 0.6f, 0.8f})},
          {"Matrix33", Value(Matrix3())},
          {"Matrix44", Value(Matrix4())}};
}

class MathsValues : public Loading {
 protected:
  // The root map {value = v} written in that form and read back by the "table" reader.
  Value RoundTrip(const Value& v, bool binary) {
    // The value is put under a key of a plain root table, because the writer starts from a root
    // and the reader is to meet the value as a member.
    TablePtr root = Table::Make();
    root->rawset("value", v);
    // Both ways lead to the same kind of list: the binary bundle is decoded back into a table, and
    // the memory form is already one. From here on the code does not care which was used.
    TablePtr memory = binary ? ReadMemoryTable(*system.Serialize(Value(root)).asString())
                             : system.SerializeToMemoryTable(Value(root));
    // A failed step gives an absent value, which does not equal the expected one, so the test
    // fails on its compare.
    if (!memory) return {};
    TablePtr entry = memory->at(1).asTable();
    if (!entry) return {};
    // Kept in the fixture so that a test can also look at the stored form and not only at the
    // value read back.
    stored = entry->rawget("attributes").asTable();
    // There is no host object and no scene here, and the node list and the load record are new for
    // each call, so no round trip sees what an earlier one left.
    TablePtr read =
        ReadRecord(Value(stored), {}, {}, {}, Value(Table::Make()), Value(MakeLoadRecord()), {}).asTable();
    return read ? read->rawget("value") : Value();
  }
  TablePtr stored;
};

TEST_F(MathsValues, EveryKindComesBackEqualFromBothForms) {
  for (const MathsCase& c : Cases()) {
    for (bool binary : {true, false}) {
      SCOPED_TRACE(std::string(c.typeName) + (binary ? " binary" : " memory"));
      EXPECT_EQ(RoundTrip(c.value, binary), c.value);
      ASSERT_TRUE(stored);
      TablePtr record = stored->rawget("value").asTable();
      ASSERT_TRUE(record) << "the value is stored, not dropped";
      // Checks the stored record as well: a value that came back equal without its type name would
      // break the reading of the file elsewhere.
      EXPECT_EQ(record->rawget("__typename"), Value(c.typeName));
    }
  }
}

TEST_F(MathsValues, ComponentsAreStoredByName) {
  // The constructor takes w first, while the names below list it last. So x, y, z and w must hold
  // 1, 2, 3 and 4, which is i + 1 for the name at index i.
  TablePtr entry = MakeMathsEntry(Value(maths::Quaternion(4.0f, 1.0f, 2.0f, 3.0f)));  // w, x, y, z
  ASSERT_TRUE(entry);
  TablePtr members = EntryMembers(entry);
  const char* names[] = {"x", "y", "z", "w"};
  for (int i = 0; i < 4; ++i) {
    TablePtr member = members->rawget(names[i]).asTable();
    ASSERT_TRUE(member) << names[i];
    EXPECT_EQ(member->rawget("typename"), Value("number"));
    EXPECT_EQ(member->rawget("value"), Num(i + 1.0));
  }
  TablePtr colour = EntryMembers(MakeMathsEntry(Value(maths::Color{0.0f, 0.25f, 0.5f, 1.0f})));
  EXPECT_EQ(colour->rawget("b").asTable()->rawget("value"), Num(0.5));
  // Matrices row by row: element "2" is row 1, column 2.
  TablePtr matrix = EntryMembers(MakeMathsEntry(Value(Matrix3())));
  // Names count from 1 along a row. "2" is the second column of the first row, 10 * 0 + 1 + 0.5 =
  // 1.5, and "4" opens the second row, 10 * 1 + 0 + 0.5 = 10.5. Counting down the columns would
  // swap these two numbers.
  EXPECT_EQ(matrix->rawget("2").asTable()->rawget("value"), Num(1.5));
  EXPECT_EQ(matrix->rawget("4").asTable()->rawget("value"), Num(10.5));
  // A plain number is no maths value and gets a null entry.
  EXPECT_FALSE(MakeMathsEntry(Num(1.0)));
}

// First reads the malformed records on their own, where the result must be absent and not a
// half-filled vector, and then applies one to a live component.
TEST_F(MathsValues, AMalformedRecordIsLoggedAndLeftOut) {
  auto record = [](std::initializer_list<std::pair<const char*, Value>> members) {
    TablePtr t = Table::Make();
    t->rawset("__typename", Value("vector3"));
    for (const auto& [k, v] : members) t->rawset(k, v);
    return t;
  };
  // The three faults are a missing z, a y stored as text and a y stored as a boolean; neither text
  // nor a boolean may be turned into a number.
  const TablePtr bad[] = {record({{"x", Num(1)}, {"y", Num(2)}}),
                          record({{"x", Num(1)}, {"y", Value("two")}, {"z", Num(3)}}),
                          record({{"x", Num(1)}, {"y", Bool(true)}, {"z", Num(3)}})};
  for (const TablePtr& r : bad) {
    corelib::LogCapture log;
    EXPECT_TRUE(ReadMathsRecord(*r).isAbsent());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "stored vector3 has no number"));
  }

  // On an engine object the member keeps its value; the others are still applied.
  tamrixcore::ScenePtr scene = NewScene("malformed");
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  auto transform = std::static_pointer_cast<tamrixcore::TransformComponent>(
      node->CreateComponent(tamrixcore::CT_TRANSFORM));
  ASSERT_TRUE(transform);
  // The stored record has x = 1 and y = 2 but no z, so a reader that filled the gap with zero
  // would give 1, 2, 0 and be caught by the compare with 1, 2, 3.
  transform->SetLocalPosition({1.0f, 2.0f, 3.0f});
  TablePtr attributes = Table::Make();
  attributes->rawset("__typename", Value(transform->GetTypeName()));
  attributes->rawset("LocalPosition", Value(bad[0]));
  TablePtr scale = record({{"x", Num(2)}, {"y", Num(2)}, {"z", Num(2)}});
  attributes->rawset("LocalScale", Value(scale));
  corelib::LogCapture log;
  // The component is passed in as the object to fill, so the outcome is read from transform and
  // the returned value is not needed.
  ReadRecord(Value(attributes), Value(node), Value(transform), Value("Transform"), Value(Table::Make()),
             Value(MakeLoadRecord()), Value(node));
  EXPECT_EQ(transform->GetLocalPosition(), maths::vector3(1.0f, 2.0f, 3.0f));
  // The bad position must not end the reading of the record: the well-formed scale beside it still
  // has to arrive.
  EXPECT_EQ(transform->GetLocalScale(), maths::vector3(2.0f, 2.0f, 2.0f));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "stored vector3 has no number z"));
}

// Takes the longest route, from live components through a file on disk to a newly loaded scene,
// and compares with the components that were written.
TEST_F(MathsValues, ATransformAndALightColourComeBackFromAFile) {
  tamrixcore::ScenePtr scene = NewScene("lit");
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName("Lamp");
  auto transform = std::static_pointer_cast<tamrixcore::TransformComponent>(
      node->CreateComponent(tamrixcore::CT_TRANSFORM));
  ASSERT_TRUE(transform);
  transform->SetLocalPosition({1.5f, -2.0f, 30.0f});
  // All four parts have the same size and only one is negative, so a sign that moved to another
  // component would be noticed.
  transform->SetLocalRotation(maths::Quaternion(0.5f, 0.5f, -0.5f, 0.5f));
  transform->SetLocalScale({2.0f, 0.5f, 4.0f});
  auto light =
      std::static_pointer_cast<tamrixcore::LightComponent>(node->CreateComponent(tamrixcore::CT_LIGHT));
  light->SetColor({0.9f, 0.3f, 0.1f});
  const std::string path = WriteFile(Value(scene), "lit.bundle");

  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(loaded);
  tamrixcore::NodePtr copy = Child(loaded->GetRootNode(), "Lamp");
  ASSERT_TRUE(copy);
  auto back = copy->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetLocalPosition(), transform->GetLocalPosition());
  EXPECT_EQ(back->GetLocalRotation(), transform->GetLocalRotation());
  EXPECT_EQ(back->GetLocalScale(), transform->GetLocalScale());
  auto lightBack = copy->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT);
  ASSERT_TRUE(lightBack);
  EXPECT_EQ(lightBack->GetColor(), light->GetColor());
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
