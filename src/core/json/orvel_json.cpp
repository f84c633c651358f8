/*
 * Moves values between JSON text and the runtime, with a cache in front of file reads.
 * LoadJsonFile compares the file's current stamp with the cached one and, when they differ, goes
 * through Decode and stores the result; LoadJsonString uses Decode without the cache. The writing
 * calls share Encode, which takes the module's sparse-list flag. The mutex covers the cache and
 * its queue, which change together. Loads return absent on failure, and a save returns its error
 * text.
 */
#include "core/json/orvel_json.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/helpers/deep_copy.h"
#include "core/json/json_file.h"
#include "core/json/json_reader.h"
#include "core/json/json_value.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

// Decodes text; absent with the reader's reason in `error` when it is not JSON.
std::optional<Value> Decode(std::string_view text, std::string& error) {
  return ReadJsonText(text, error);
}

// Encoding can fail in two places: ValueToJson refuses the value and fills the error itself, or
// dump throws while writing the text. Both end as an empty optional with the reason in the error,
// so callers need no try block.
std::optional<std::string> Encode(const Value& value, bool sparseLists, std::string& error,
                                  EmptyTables empty = EmptyTables::Objects) {
  std::optional<Json> json = ValueToJson(value, sparseLists, &error, empty);
  if (!json) return std::nullopt;
  try {
    return json->dump();
  } catch (const Json::exception& e) {  // a text that is not UTF-8
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace

OrvelJson::OrvelJson(runtime::Runtime& runtime) : files_(runtime.Get<corelib::IFileSystem>()) {}

OrvelJson::OrvelJson(corelib::IFileSystem& files) : files_(files) {}

Value OrvelJson::LoadJsonFile(std::string_view path) {
  const std::string key(path);
  // The stamp is taken before the file is read. If the file changes in between, newer content is
  // stored under the older stamp, so the next call sees a difference and decodes again.
  const std::optional<std::int64_t> stamp = files_.GetTimestamp(path);
  std::lock_guard lock(mutex_);
  auto cached = cache_.find(key);
  // Without a stamp the cached document is not used, even if there is one; the call then fails as
  // a missing file and the old entry stays.
  if (cached == cache_.end() || !stamp || cached->second.stamp != *stamp) {
    if (!stamp || !files_.isFileExist(path)) {
      // The fixed text, and beside it why: a folder, a FIFO, a device or a link out are no JSON files.
      const std::string why = files_.WhyNoFile(path);
      ERROR("json file:" + key + " not exist" + (why.empty() ? std::string() : " (" + why + ")"));
      return Value();
    }
    std::optional<std::string> text = files_.ReadFile(path);
    if (!text) return Value();  // the file service logged why
    std::string error;
    std::optional<Value> document = Decode(*text, error);
    if (!document) {
      ERROR("json file:" + key + " is not valid JSON: " + error);
      return Value();
    }
    // The entry may be erased a few lines below, so this value keeps the document reachable for
    // the final deepcopy.
    const Value read = *document;
    cache_.insert_or_assign(key, Entry{std::move(*document), *stamp});
    queue_.push_back(key);
    // One file re-read after each change adds a place every time: on the 21st read the queue holds
    // 21 equal keys, and removing the front erases the entry just stored.
    if (queue_.size() > kCacheCapacity) {
      // The oldest place goes with the document now stored under its path, even when that is the
      // one just read (a path re-read after each change fills the queue by itself).
      cache_.erase(queue_.front());
      queue_.pop_front();
    }
    return deepcopy(read);
  }
  return deepcopy(cached->second.document);
}

Value OrvelJson::LoadJsonString(const Value& text) {
  if (text.isAbsent()) return Value();
  if (!text.isString()) {
    ERROR("LoadJsonString: a text is required, not " + std::string(KindName(text.kind())));
    return Value();
  }
  // The explicit string_view selects the overload that decodes.
  return LoadJsonString(std::string_view(*text.asString()));
}

Value OrvelJson::LoadJsonString(std::string_view text) {
  std::string error;
  std::optional<Value> value = Decode(text, error);
  if (!value) {
    ERROR("LoadJsonString: not valid JSON: " + error);
    return Value();
  }
  return *value;  // freshly decoded: nobody else holds it
}

std::optional<std::string> OrvelJson::StoreJsonString(const Value& value) {
  if (value.isAbsent()) return std::nullopt;
  std::string error;
  std::optional<std::string> text = Encode(value, sparseLists_, error);
  if (!text) ERROR("StoreJsonString: " + error);
  return text;
}

std::optional<std::string> OrvelJson::StoreSparseJsonString(const Value& value) {
  sparseLists_ = true;
  return StoreJsonString(value);
}

JsonSaveResult OrvelJson::SaveJsonObject(const Value& value, const std::string& path) {
  return core::SaveJsonObject(*this, value, path, EmptyTables::Objects);
}

JsonSaveResult SaveJsonObject(OrvelJson& module, const Value& value, const std::string& path,
                              EmptyTables empty) {
  std::string error;
  // Encoding comes before fopen, so a value that cannot be written leaves an existing file
  // untouched.
  std::optional<std::string> text = Encode(value, module.SparseListMode(), error, empty);
  if (!text) {
    ERROR("SaveJsonObject: " + error);
    return {false, error};
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {false, path + ": " + std::strerror(errno)};
  const bool written = std::fwrite(text->data(), 1, text->size(), file) == text->size();
  // fclose may set errno itself, so the write's error is kept first.
  const int writeErrno = errno;
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
  // after a complete fwrite.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return {false, path + ": " + std::strerror(written ? errno : writeErrno)};
  return {true, {}};
}

Value LaodJsonFile(std::string_view path) {
  return runtime::Current().Get<OrvelJson>().LaodJsonFile(path);
}
Value LoadJsonFile(std::string_view path) {
  return runtime::Current().Get<OrvelJson>().LoadJsonFile(path);
}
Value LoadJsonString(const Value& text) {
  return runtime::Current().Get<OrvelJson>().LoadJsonString(text);
}
JsonSaveResult SaveJsonObject(const Value& value, const std::string& path) {
  return runtime::Current().Get<OrvelJson>().SaveJsonObject(value, path);
}

}  // namespace glimmora::core
