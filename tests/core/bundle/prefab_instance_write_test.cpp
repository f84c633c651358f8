// The editor's write path for prefab instances: an engine object with a prefab path is stored as its
// prefab and the difference from it.
#include <gtest/gtest.h>

#include <functional>

#include "core/bundle/attribute_map.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/prefab_instance_entry.h"
#include "core/bundle/serialization_tool.h"
#include "core/global_flags.h"
#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::core::bundle {
namespace {

// A native object whose members are read through bound getters. Its fields are public so that a
// test can change them between two writes and see what the stored record makes of the change.
class PrefabHolder : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type() {
    // The type record is a function-local static, so each call, and each holder, works with the
    // same record.
    static const NativeTypePtr record = MakeNativeType("BundlePrefabHolder", nullptr);
    return testing::InstalledClass(record, [](NativeClass& c) {
      c.member<PrefabHolder>("Name", NativeType::DT_STRING, &PrefabHolder::GetName)
          .member<PrefabHolder>("Size", NativeType::DT_FLOAT, &PrefabHolder::GetSize)
          .member<PrefabHolder>("PrefabPath", NativeType::DT_STRING, &PrefabHolder::GetPrefabPath);
    });
  }
  // Type() runs first so that the class is set up before the object is used. The fixed id gives
  // each holder the same identity, which keeps ids from causing differences between records.
  PrefabHolder() {
    Type();
    SetStaticID("holder-1");
  }
  Value GetName() const { return Value(name); }
  Value GetSize() const { return Num(size); }
  Value GetPrefabPath() const { return Value(prefabPath); }
  std::string name = "box";
  double size = 1.0;
  std::string prefabPath;

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// The editor flag and the bundle system live outside the fixture, so whatever a test changes in
// them would carry over to the next test in the process. SetUp turns the flag on because a write
// goes by prefab only in the editor.
class PrefabInstanceWrite : public ::testing::Test {
 protected:
  void SetUp() override { SetFlag(kEditorFlag, Bool(true)); }
  void TearDown() override {
    SetFlag(kEditorFlag, Value());
    // The last case of the second test leaves prefab writing off, so it has to be turned on again
    // here.
    system.SerializeByPrefab = true;
  }

  // The stored "Data" record of a binary write of the object.
  TablePtr Written(const std::shared_ptr<PrefabHolder>& object) {
    const Value buffer = system.Serialize(Value(object));
    EXPECT_TRUE(buffer.isString());
    // The bytes are decoded again, so the tests judge what a reader would find. A buffer that
    // gives no decoder becomes a null table, which the callers catch with ASSERT_TRUE.
    auto [decoder, version] = SerializationTool::GetDecoder(*buffer.asString());
    return decoder ? SerializationTool::GetAttribute(*decoder) : nullptr;
  }
  // The record of the object written in full (the editor flag off for the moment).
  TablePtr FullRecord(const std::shared_ptr<PrefabHolder>& object) {
    SetFlag(kEditorFlag, Value());
    TablePtr record = RecordOfEntry(system._SerializeTraverse(Value(object))->at(1).asTable());
    // The flag is set to true whatever it was before, so this helper suits only tests that want
    // the editor flag on afterwards.
    SetFlag(kEditorFlag, Bool(true));
    return record;
  }

  BundleSystem& system = runtime::Current().Get<BundleSystem>();
};

TEST_F(PrefabInstanceWrite, InstancesAreStoredAsTheirPrefabAndTheDifference) {
  auto object = std::make_shared<PrefabHolder>();
  object->prefabPath = "comm:prefabs/instance_write_box.prefab";
  // The prefab's record is made from the object itself while its size is still 1.0, then
  // registered under the path. No prefab file is needed, and the first write has nothing to differ
  // in.
  TablePtr prefabRecord = FullRecord(object);
  ASSERT_TRUE(prefabRecord);
  EXPECT_EQ(prefabRecord->rawget("__typename"), Value("BundlePrefabHolder"));
  EXPECT_EQ(prefabRecord->rawget("Size"), Num(1.0));
  PrefabTool::UpdatePrefabInfo(object->prefabPath, prefabRecord);

  // Unchanged: an empty difference.
  TablePtr same = Written(object);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->rawget("__typename"), Value("PrefabNode"));
  EXPECT_EQ(same->rawget("PrefabPath"), Value(object->prefabPath));
  // The difference is stored as text, so no change shows as a written empty table and not as a
  // missing field.
  EXPECT_EQ(same->rawget("Diff"), Value("{\n}"));
  EXPECT_TRUE(same->rawget("__reference_uuid").isAbsent());
  EXPECT_TRUE(same->rawget("Size").isAbsent());

  // Changed: patching the prefab's record with the stored difference gives the instance's record.
  object->size = 2.5;
  TablePtr changed = Written(object);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->rawget("__typename"), Value("PrefabNode"));
  // The stored text has to be turned back into a table before it can be applied to the prefab's
  // record.
  TablePtr diff = PrefabTool::UnserializeTable(changed->rawget("Diff")).asTable();
  ASSERT_TRUE(diff);
  TablePtr patched = Patch(prefabRecord, diff);
  // Comparing the whole record, and not just Size, shows that the difference neither loses nor
  // adds any other member.
  EXPECT_TRUE(DeepEqual(Value(patched), Value(FullRecord(object))));
  EXPECT_EQ(patched->rawget("Size"), Num(2.5));

  // The intermediate entry carries a fresh id as its field name.
  TablePtr entry = GenerateSerializationInfo(object->prefabPath,
                                             system._SerializeTraverse(Value(object))->at(1).asTable());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->rawget("typename"), Value("PrefabNode"));
  EXPECT_TRUE(entry->rawget("fieldname").isString());
  // The prefab info outlasts this test, so the record registered above is replaced with null.
  PrefabTool::UpdatePrefabInfo(object->prefabPath, nullptr);
}

TEST_F(PrefabInstanceWrite, ObjectsAreStoredInFullOutsideThePrefabPath) {
  auto object = std::make_shared<PrefabHolder>();
  struct Case {
    const char* what;
    std::string path;
    bool editor;
    bool byPrefab;
    bool logsMissing;
  };
  // Each case breaks one condition for writing by prefab. Only the unreadable prefab gets as far
  // as looking for the file and logs an error. The last two name the same missing path and must
  // stay silent, which shows that the lookup is not even tried.
  const Case cases[] = {
      {"no prefab path", "", true, true, false},
      {"a prefab that cannot be read", "comm:prefabs/instance_write_missing.prefab", true, true, true},
      {"outside the editor", "comm:prefabs/instance_write_missing.prefab", false, true, false},
      {"prefab writing switched off", "comm:prefabs/instance_write_missing.prefab", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    object->prefabPath = c.path;
    // Off is an absent value here, the same state TearDown leaves.
    SetFlag(kEditorFlag, c.editor ? Bool(true) : Value());
    system.SerializeByPrefab = c.byPrefab;
    // The capture is made anew for each case and before the write, so a line logged by one case
    // cannot count for the next.
    corelib::LogCapture log;
    TablePtr stored = Written(object);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rawget("__typename"), Value("BundlePrefabHolder"));
    EXPECT_EQ(stored->rawget("Size"), Num(1.0));
    EXPECT_EQ(log.Contains(corelib::LogLevel::Error, "origin prefab path is not exist, generate new prefab"),
              c.logsMissing);
  }
}

}  // namespace
}  // namespace glimmora::core::bundle
