/*
 * Covers how prefab records are read, patched and stored. An instance record holds the path of its
 * origin and the text of a difference, and ReadPrefabInfo follows such paths down to a plain
 * record and patches its way back up. The fixture swaps the file service for a map in memory,
 * where the bytes of a file are simply the text of its record. The last two tests do without the
 * fixture and use real files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/object_model.h"
#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

TablePtr Rec(const std::string& text) {
  Value v = PrefabTool::UnserializeTable(Value(text));
  EXPECT_TRUE(v.isTable()) << text;
  return v.asTable();
}

std::string Show(const TablePtr& t) {
  return PrefabTool::SerializeTable(Value(t)).value_or("<none>");
}

// Prefab files held in memory; a "bundle" is the difference text of its top record.
class PrefabFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callbacks answer in turn whether a path exists, what bytes it holds and which record the
    // bytes decode to. The first two capture the fixture, so the service may not outlive it.
    PrefabTool::SetFileService({
        [this](const std::string& path) { return files_.count(path) > 0; },
        [this](const std::string& path) -> std::optional<std::string> {
          auto it = files_.find(path);
          if (it == files_.end()) return std::nullopt;
          return it->second;
        },
        [](const std::string& bytes) { return PrefabTool::UnserializeTable(Value(bytes)).asTable(); },
    });
  }
  // An empty service must replace the callbacks before the fixture and its map are destroyed. The
  // test without a decoder also depends on none being left installed.
  void TearDown() override { PrefabTool::SetFileService({}); }

  void Write(const std::string& path, const TablePtr& record) { files_[path] = Show(record); }
  // A prefab file made from another prefab, as the editor stores it.
  void WriteInstance(const std::string& path, const std::string& prefabPath, const TablePtr& from,
                     const TablePtr& to) {
    // The record passed as from has to equal what prefabPath reads as, because the difference will
    // be patched onto that record and not onto from itself.
    Write(path, PrefabTool::MakeInstanceRecord(prefabPath,
                                               *PrefabTool::SerializeTable(Value(Difference(from, to)))));
  }

  std::map<std::string, std::string> files_;
};

// Has a nested child as well as plain fields, so the tests can tell a deep copy from a shallow
// one.
const char* kBox =
    "{[\"__typename\"]=\"Node\",[\"Name\"]=\"box\",[\"Scale\"]=1,[\"Children\"]={[1]={[\"Name\"]=\"lid\",},},"
    "}";

TEST_F(PrefabFiles, ReadsGiveIndependentCopies) {
  Write("proj:box.prefab", Rec(kBox));
  TablePtr first = PrefabTool::ReadPrefabInfo(Value("proj:box.prefab"));
  TablePtr second = PrefabTool::ReadPrefabInfo(Value("proj:box.prefab"));
  ASSERT_TRUE(first && second);
  // Edits the nested child and not the top record: with a shallow copy, second would share this
  // table and show the change. The third read below checks that the source was not touched either.
  first->rawget("Children").asTable()->at(1).asTable()->rawset("Name", Value("changed"));
  EXPECT_TRUE(DeepEqual(Value(second), Value(Rec(kBox))));
  EXPECT_TRUE(DeepEqual(Value(PrefabTool::ReadPrefabInfo(Value("proj:box.prefab"))), Value(Rec(kBox))));
}

TEST_F(PrefabFiles, PrefabsMadeFromPrefabsReadThroughTheirOrigin) {
  TablePtr box = Rec(kBox);
  TablePtr bigBox = Rec(kBox);
  bigBox->rawset("Scale", Num(2));
  // Cloned so that adding the colour leaves bigBox as it was, since bigBox still serves as the
  // origin for the next difference.
  TablePtr redBigBox = Clone(bigBox);
  redBigBox->rawset("Color", Value("red"));
  Write("proj:box.prefab", box);
  WriteInstance("proj:big.prefab", "proj:box.prefab", box, bigBox);
  // Compared with bigBox, its direct origin, so this file stores just the colour. The Scale of 2
  // has to come from big.prefab, and the remaining fields from box.prefab.
  WriteInstance("proj:red.prefab", "proj:big.prefab", bigBox, redBigBox);

  EXPECT_TRUE(DeepEqual(Value(PrefabTool::ReadPrefabInfo(Value("proj:big.prefab"))), Value(bigBox)));
  EXPECT_TRUE(DeepEqual(Value(PrefabTool::ReadPrefabInfo(Value("proj:red.prefab"))), Value(redBigBox)));
}

TEST_F(PrefabFiles, MissingAndCircularPrefabsGiveNothing) {
  struct Case {
    Value path;
    std::string message;
  };
  // a and b name each other as origin. The differences are empty because only the links matter,
  // and following them without a check would never end.
  WriteInstance("proj:a.prefab", "proj:b.prefab", Rec("{}"), Rec("{}"));
  WriteInstance("proj:b.prefab", "proj:a.prefab", Rec("{}"), Rec("{}"));
  WriteInstance("proj:orphan.prefab", "proj:gone.prefab", Rec("{}"), Rec("{}"));
  // The message names the path that could not be found, which for the orphan is its missing origin
  // and not the orphan itself. For the circle it names the path that was asked for.
  const Case cases[] = {
      {Value("proj:none.prefab"), "prefab create failed, proj:none.prefab is not exist"},
      {Value(), "prefab create failed, nil is not exist"},
      {Value("proj:orphan.prefab"), "prefab create failed, proj:gone.prefab is not exist"},
      {Value("proj:a.prefab"), "prefab proj:a.prefab is made from itself, create nothing"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that a message logged for an earlier path cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_EQ(PrefabTool::ReadPrefabInfo(c.path), nullptr) << c.message;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.message;
  }
}

TEST_F(PrefabFiles, ThePoolTakesThePlaceOfTheFile) {
  const std::string path = "proj:pooled.prefab";
  TablePtr pooled = Rec("{[\"Name\"]=\"pooled\",}");
  // No file exists at this path yet, so the read that follows can only be answered from the pool.
  PrefabTool::UpdatePrefabInfo(path, pooled);
  TablePtr copy = PrefabTool::ReadPrefabInfo(Value(path));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), pooled.get());
  copy->rawset("Name", Value("edited"));
  // Reading from the pool gives a copy, just as reading a file does, so editing the result leaves
  // the pooled record alone.
  EXPECT_EQ(PrefabTool::ReadPrefabInfo(Value(path))->rawget("Name"), Value("pooled"));

  // A file at the path is not read while the pool holds it.
  Write(path, Rec(kBox));
  EXPECT_EQ(PrefabTool::ReadPrefabInfo(Value(path))->rawget("Name"), Value("pooled"));
  // A null record takes the path out of the pool, and the next read goes to the file again.
  PrefabTool::UpdatePrefabInfo(path, nullptr);
  EXPECT_EQ(PrefabTool::ReadPrefabInfo(Value(path))->rawget("Name"), Value("box"));
}

TEST_F(PrefabFiles, AnInstanceIsThePrefabPatchedWithItsDifference) {
  Write("proj:box.prefab", Rec(kBox));
  TablePtr instance = Rec(kBox);
  instance->rawset("__reference_uuid", Value("instance-root"));
  instance->rawset("Name", Value("my box"));
  TablePtr stored = PrefabTool::MakeInstanceRecord(
      "proj:box.prefab", *PrefabTool::SerializeTable(Value(Difference(Rec(kBox), instance))));
  EXPECT_TRUE(PrefabTool::IsInstanceRecord(*stored));
  // The three fields are "__typename", "PrefabPath" and "Diff". Nothing of the instance's content
  // is stored outside the difference.
  EXPECT_EQ(stored->count(), 3u);

  // What the instance reader does with the stored record.
  Value difference = PrefabTool::UnserializeTable(stored->rawget("Diff"));
  TablePtr prefab = PrefabTool::ReadPrefabInfo(stored->rawget("PrefabPath"));
  std::map<std::string, std::string> changedIds;
  TablePtr read =
      PrefabTool::PatchDiff(prefab, difference, [&](const Value& field, const Value& o, const Value& n) {
        // Only an id that replaces another id is noted. The box has no id, so the old value is
        // absent here and the map stays empty even though the field itself is set.
        if (field == Value("__reference_uuid") && o.isString() && n.isString())
          changedIds[*o.asString()] = *n.asString();
      });
  EXPECT_TRUE(DeepEqual(Value(read), Value(instance)));
  EXPECT_TRUE(changedIds.empty());  // the prefab's root had no id of its own here

  // A difference that did not parse leaves the prefab as it is; no prefab gives nothing.
  EXPECT_TRUE(DeepEqual(Value(PrefabTool::PatchDiff(prefab, Value())), Value(Rec(kBox))));
  EXPECT_EQ(PrefabTool::PatchDiff(nullptr, difference), nullptr);
}

TEST_F(PrefabFiles, StoringAnInstanceKeepsOnlyItsDifference) {
  Write("proj:box.prefab", Rec(kBox));
  TablePtr unchanged = PrefabTool::GenerateInstanceRecord("proj:box.prefab", Rec(kBox));
  ASSERT_TRUE(unchanged);
  // An unchanged instance still gets a difference: the text of an empty map, not an absent value.
  EXPECT_EQ(unchanged->rawget("Diff"), Value("{\n}"));
  EXPECT_EQ(unchanged->rawget("PrefabPath"), Value("proj:box.prefab"));
  EXPECT_EQ(unchanged->rawget("__typename"), Value("PrefabNode"));

  TablePtr edited = Rec(kBox);
  edited->rawset("Scale", Num(0.5));
  TablePtr stored = PrefabTool::GenerateInstanceRecord("proj:box.prefab", edited);
  ASSERT_TRUE(stored);
  TablePtr read = PrefabTool::PatchDiff(PrefabTool::ReadPrefabInfo(stored->rawget("PrefabPath")),
                                        PrefabTool::UnserializeTable(stored->rawget("Diff")));
  EXPECT_TRUE(DeepEqual(Value(read), Value(edited)));

  LogCapture log;
  // Without a readable origin there is nothing to compare with, so no record comes back and the
  // failure is logged.
  EXPECT_EQ(PrefabTool::GenerateInstanceRecord("proj:gone.prefab", edited), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "origin prefab path is not exist, generate new prefab"));
}

TEST(PrefabTool, WithoutADecoderAnExistingPrefabCannotBeRead) {
  glimmora::testing::TempDir dir;
  // The file really exists, so the read gets past the check for existence and fails only at
  // decoding. A made-up path would end in the other error message.
  const std::string file = dir.Write("prefab.prefab", "bytes");
  LogCapture log;
  EXPECT_EQ(PrefabTool::ReadPrefabInfo(Value(file)), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene-bundle decoder is installed"));
}

TEST(PrefabTool, DependencyListsExistingFilesOnly) {
  glimmora::testing::TempDir temp;
  const auto dir = temp.path();
  const auto file = dir / "made.prefab";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the calls below look for it.
  std::ofstream(file) << "bytes";

  auto list = Table::Make();
  // Only this path is added to the list. A missing file, a directory, an absent value and an empty
  // text are passed over without an error.
  PrefabTool::GetPrefabDependcy(Value(file.string()), *list);
  PrefabTool::GetPrefabDependcy(Value((dir / "missing.prefab").string()), *list);
  PrefabTool::GetPrefabDependcy(Value(dir.string()), *list);
  PrefabTool::GetPrefabDependcy(Value(), *list);
  PrefabTool::GetPrefabDependcy(Value(""), *list);
  ASSERT_EQ(list->length(), 1);
  EXPECT_EQ(list->at(1), Value(file.string()));
}

}  // namespace
}  // namespace glimmora::core
