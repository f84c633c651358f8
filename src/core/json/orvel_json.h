#pragma once
// orveljson: the JSON file loader, and JSON text to values and back.
//
// Files are read through a cache of decoded documents keyed by the path as the caller wrote it (two
// texts for one file are two entries) and the file's time stamp: a file read again without a change
// is not decoded again, a changed file is. The cache holds what the last 20 reads from disk gave; a
// path read from disk again takes a new place in that queue and keeps its older one, and whichever
// place reaches the head drops the path's document. Every caller gets a private deep copy.
//
// Failures answer absent with a logged error and leave the cache as it was: a missing file ("json
// file:" + path + " not exist"), a file that is not JSON, a value that JSON cannot hold.
//
// Sparse lists: once StoreSparseJsonString has been called, every later encoding of the module (one
// per runtime), by any caller, writes a list with too many gaps as an object keyed by its positions
// (json_value.h).
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/value_names.h"
#include "platform/corelib/file_system_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::core {

struct JsonSaveResult {
  bool saved = false;  // true, or absent in the script's terms
  std::string error;   // the file system's error text when not saved
  explicit operator bool() const { return saved; }
};

class OrvelJson {
 public:
  static constexpr size_t kCacheCapacity = 20;

  // The runtime's module, reading through the runtime's file service.
  explicit OrvelJson(runtime::Runtime& runtime);
  explicit OrvelJson(corelib::IFileSystem& files);

  // The decoded document of a file (a prefixed or an operating-system path), as a private copy.
  Value LoadJsonFile(std::string_view path);
  // The module's own name for LoadJsonFile (spelt so).
  Value LaodJsonFile(std::string_view path) { return LoadJsonFile(path); }

  // The decoded value of JSON text, as a private copy; absent for absent text.
  Value LoadJsonString(const Value& text);
  Value LoadJsonString(std::string_view text);
  // The JSON text of a value; absent for an absent value.
  std::optional<std::string> StoreJsonString(const Value& value);
  // Switches the module into the sparse-list mode (even for an absent value), then as above.
  std::optional<std::string> StoreSparseJsonString(const Value& value);
  // Writes the value's JSON text to an operating-system path (prefixes are not resolved here),
  // creating or emptying the file.
  JsonSaveResult SaveJsonObject(const Value& value, const std::string& path);

  bool SparseListMode() const { return sparseLists_; }

 private:
  struct Entry {
    Value document;
    std::int64_t stamp = 0;
  };
  corelib::IFileSystem& files_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> cache_;
  std::deque<std::string> queue_;
  bool sparseLists_ = false;
};

// The module's operations on the current runtime's instance.
Value LaodJsonFile(std::string_view path);
Value LoadJsonFile(std::string_view path);
Value LoadJsonString(const Value& text);
JsonSaveResult SaveJsonObject(const Value& value, const std::string& path);

}  // namespace glimmora::core
