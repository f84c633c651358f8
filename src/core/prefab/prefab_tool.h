#pragma once
// PrefabTool: prefab instances stored as differences.
//
// A prefab is a scene-bundle file holding one node tree; an instance of it is stored as a record of
// type "PrefabNode" with exactly two texts: "PrefabPath" (the prefab file, prefixed path) and "Diff"
// (the difference text, see difference_text.h, of the difference from the prefab's top record to
// the instance's record, see table_diff.h). Reading an instance patches the prefab's record with its
// difference.
//
// The tool's only state is PrefabInfoPool: prefab path (exactly as passed) -> record, set
// only by UpdatePrefabInfo, never emptied, and consulted before any file. Every record it hands out
// is a fresh deep copy.
//
// Prefab files are reached through a PrefabFileService, whose scene-bundle decoder the bundle
// reader installs; without one, a prefab that exists on disk cannot be read (logged). The editor's
// write path, GenerateSerializationInfo, turns the writer's intermediate entry into a record the way
// a stored file gives it and then stores what GenerateInstanceRecord makes of that record.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/prefab/table_diff.h"
#include "core/value_names.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::core {

inline constexpr std::string_view kPrefabNodeTypeName = "PrefabNode";
inline constexpr std::string_view kPrefabPathKey = "PrefabPath";
inline constexpr std::string_view kPrefabDiffKey = "Diff";

struct PrefabFileService {
  // Whether the file of a (prefixed) path exists.
  std::function<bool(const std::string& path)> isFileExist;
  // The whole file as bytes, absent when it cannot be read.
  std::function<std::optional<std::string>(const std::string& path)> ReadFile;
  // The top record of a scene bundle (the attribute map of its "Data" object), null when the bytes
  // are not a scene bundle. The decoder logs its own failure.
  std::function<TablePtr(const std::string& bytes)> DecodeRecord;
};

class PrefabTool {
 public:
  // The difference text of a number, boolean, text or map; no text for absent. Raises
  // "can not serialize a <kind> type." for any other kind.
  static std::optional<std::string> SerializeTable(const Value& obj);
  // The value a difference text describes, or absent. A number or boolean is read from its own
  // text; absent and the empty text give absent; other kinds raise "can not unserialize a <kind>
  // type.". A text that is not exactly one literal gives absent and logs nothing.
  static Value UnserializeTable(const Value& text);

  // A private copy of the prefab's top record: the pool's entry, else the file's record; a prefab
  // file whose top record is itself an instance is read through its own prefab, to any depth.
  // Logs "prefab create failed, <path> is not exist" and gives null when there is no such file.
  static TablePtr ReadPrefabInfo(const Value& path);

  // The instance's record: the prefab's record patched with the difference (null difference: an
  // unchanged copy). modCallback hears (field, old, new) for every changed value, the static ids
  // under "__reference_uuid" included. Null prefab record: null.
  static TablePtr PatchDiff(const TablePtr& prefabInfo, const Value& diffInfo,
                            const ChangeNotify& modCallback = {});

  // Appends path to the list when path is given and its file exists. The prefabs that it is made
  // from are not followed.
  static void GetPrefabDependcy(const Value& path, Table& dependcy);

  // Sets the pool entry of path (null removes it).
  static void UpdatePrefabInfo(const std::string& path, TablePtr info);

  // The stored instance of a record made from a prefab: the record of MakeInstanceRecord with the
  // difference text from the prefab's record to this one. When the prefab cannot be read: logs
  // "origin prefab path is not exist, generate new prefab" and gives null, so the caller stores the
  // record in full.
  static TablePtr GenerateInstanceRecord(const std::string& prefabPath, const TablePtr& record);

  // The editor's write path: the entry to store in place of `info`, an engine object's entry in the
  // bundle writer's intermediate form, when the object was made from the prefab at prefabPath. The
  // entry is written into a bundle and read back so that both records have the stored form; the
  // answer is a "PrefabNode" entry with the texts "PrefabPath" and "Diff" and a fresh static id as
  // "fieldname". When the prefab cannot be read: "origin prefab path is not exist, generate new
  // prefab" and `info` itself. (Defined with the bundle writer, core/bundle/prefab_instance_entry.cpp.)
  static TablePtr GenerateSerializationInfo(const std::string& prefabPath, const TablePtr& info);

  // The record of a stored instance: {"__typename": "PrefabNode", "PrefabPath", "Diff"}.
  static TablePtr MakeInstanceRecord(const std::string& prefabPath, const std::string& diffText);
  static bool IsInstanceRecord(const Table& record);

  // How prefab files are reached. The default takes paths as plain file-system paths and has no
  // decoder; installing a service replaces all three operations (empty ones keep the defaults).
  static void SetFileService(PrefabFileService service);
  static const PrefabFileService& FileService();

 private:
  static TablePtr ReadRecord(const std::string& path);
  static std::map<std::string, TablePtr, std::less<>>& PrefabInfoPool();
};

}  // namespace glimmora::core
