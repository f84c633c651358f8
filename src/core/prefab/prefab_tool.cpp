#include "core/prefab/prefab_tool.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/fs/lfs_utility.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/prefab/difference_text.h"
#include "platform/corelib/beneath_open.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

bool PlainFileExists(const std::string& path) {
  return lfs::attributes(path, "mode") == std::optional<std::string>("file");
}

// A regular file read whole (a FIFO or a device is refused without waiting), up to the file
// service's default read limit.
std::optional<std::string> PlainReadFile(const std::string& path) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes =
      corelib::ReadConfined({{}, path}, corelib::kDefaultReadLimit, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

PrefabFileService DefaultService() {
  return {PlainFileExists, PlainReadFile, nullptr};
}

PrefabFileService& Service() {
  static const char key = 0;
  return runtime::Current().Local<PrefabFileService>(&key, [] { return DefaultService(); });
}

// Prefab files being read, innermost last: a file met again is made from itself.
std::vector<std::string>& OpenPrefabs() {
  static const char key = 0;
  return runtime::Current().Local<std::vector<std::string>>(&key, [] { return std::vector<std::string>{}; });
}

}  // namespace

std::optional<std::string> PrefabTool::SerializeTable(const Value& obj) {
  return WriteDifferenceText(obj);
}

Value PrefabTool::UnserializeTable(const Value& text) {
  switch (text.kind()) {
    case Kind::Nil:
      return {};
    case Kind::Boolean:
      return ReadDifferenceText(ToText(text));
    case Kind::Integer:
      return ReadDifferenceText(NumberText(static_cast<double>(*text.asInteger())));
    case Kind::Number:
      return ReadDifferenceText(NumberText(*text.asNumber()));
    case Kind::String:
      return text.asString()->empty() ? Value() : ReadDifferenceText(*text.asString());
    default:
      throw Error("can not unserialize a " + std::string(KindName(text.kind())) + " type.");
  }
}

std::map<std::string, TablePtr, std::less<>>& PrefabTool::PrefabInfoPool() {
  static const char key = 0;
  return runtime::Current().Local<std::map<std::string, TablePtr, std::less<>>>(
      &key, [] { return std::map<std::string, TablePtr, std::less<>>{}; });
}

TablePtr PrefabTool::ReadPrefabInfo(const Value& path) {
  const std::string* text = path.asString();
  if (text) {
    auto& pool = PrefabInfoPool();
    if (auto it = pool.find(*text); it != pool.end()) return it->second ? Clone(it->second) : nullptr;
  }
  const PrefabFileService& files = FileService();
  if (!text || !files.isFileExist(*text)) {
    ERROR("prefab create failed, " + ToText(path) + " is not exist");
    return nullptr;
  }
  auto& open = OpenPrefabs();
  if (std::find(open.begin(), open.end(), *text) != open.end()) {
    ERROR("prefab " + *text + " is made from itself, create nothing");
    return nullptr;
  }
  open.push_back(*text);
  TablePtr record;
  try {
    record = ReadRecord(*text);
  } catch (...) {
    open.pop_back();
    throw;
  }
  open.pop_back();
  // The record was made for this call alone, except where a decoder hands out shared records.
  return record ? Clone(record) : nullptr;
}

TablePtr PrefabTool::ReadRecord(const std::string& path) {
  const PrefabFileService& files = FileService();
  if (!files.DecodeRecord) {
    ERROR("prefab " + path + " can not be read, no scene-bundle decoder is installed");
    return nullptr;
  }
  std::optional<std::string> bytes = files.ReadFile(path);
  if (!bytes) {
    ERROR("prefab create failed, " + path + " can not be read");
    return nullptr;
  }
  TablePtr record = files.DecodeRecord(*bytes);
  if (!record || !IsInstanceRecord(*record)) return record;
  // Made from another prefab: that one's record patched with this file's difference.
  TablePtr base = ReadPrefabInfo(record->rawget(kPrefabPathKey));
  Value diffText = record->rawget(kPrefabDiffKey);
  return PatchDiff(base, diffText.isString() ? UnserializeTable(diffText) : Value());
}

TablePtr PrefabTool::PatchDiff(const TablePtr& prefabInfo, const Value& diffInfo,
                               const ChangeNotify& modCallback) {
  if (!prefabInfo) return nullptr;
  TablePtr difference = diffInfo.isTable() && !diffInfo.isClass() ? diffInfo.asTable() : nullptr;
  return Patch(prefabInfo, difference, modCallback);
}

void PrefabTool::GetPrefabDependcy(const Value& path, Table& dependcy) {
  const std::string* text = path.asString();
  if (text && !text->empty() && FileService().isFileExist(*text)) dependcy.push(path);
}

void PrefabTool::UpdatePrefabInfo(const std::string& path, TablePtr info) {
  auto& pool = PrefabInfoPool();
  if (info)
    pool.insert_or_assign(path, std::move(info));
  else if (auto it = pool.find(path); it != pool.end())
    pool.erase(it);
}

TablePtr PrefabTool::GenerateInstanceRecord(const std::string& prefabPath, const TablePtr& record) {
  TablePtr prefab = ReadPrefabInfo(Value(prefabPath));
  if (!prefab) {
    ERROR("origin prefab path is not exist, generate new prefab");
    return nullptr;
  }
  return MakeInstanceRecord(prefabPath, SerializeTable(Value(Difference(prefab, record))).value_or("{\n}"));
}

TablePtr PrefabTool::MakeInstanceRecord(const std::string& prefabPath, const std::string& diffText) {
  auto record = Table::Make();
  record->rawset("__typename", Value(kPrefabNodeTypeName));
  record->rawset(kPrefabPathKey, Value(prefabPath));
  record->rawset(kPrefabDiffKey, Value(diffText));
  return record;
}

bool PrefabTool::IsInstanceRecord(const Table& record) {
  const Value type = record.rawget("__typename");
  return type.isString() && *type.asString() == kPrefabNodeTypeName;
}

void PrefabTool::SetFileService(PrefabFileService service) {
  PrefabFileService defaults = DefaultService();
  if (!service.isFileExist) service.isFileExist = defaults.isFileExist;
  if (!service.ReadFile) service.ReadFile = defaults.ReadFile;
  Service() = std::move(service);
}

const PrefabFileService& PrefabTool::FileService() {
  return Service();
}

}  // namespace glimmora::core
