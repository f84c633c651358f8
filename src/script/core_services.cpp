/*
 * Passes the script host's requests on to the file service and class table of the current runtime,
 * which are looked up again at every call rather than kept here. Paths go both ways: ResolvePath
 * turns a prefixed path into the full one that FileExists takes, and DisplayName turns a full path
 * back into a prefixed one.
 */
#include "script/core_services.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/corelib/beneath_open.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::script::services {
namespace {

corelib::IFileSystem& Files() {
  return runtime::Current().Get<corelib::IFileSystem>();
}

value::ClassTable& Classes() {
  return runtime::Current().Get<value::ClassTable>();
}

}  // namespace

std::optional<std::string> ResolvePath(std::string_view path) {
  return Files().PathAssembly(path);
}

std::string FromWorkingFolder(std::string_view path) {
  if (path.empty() || path.front() == '/' || !corelib::PathPrefixOf(path).empty()) return std::string(path);
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
  // Normalising works on the text alone: in /work, "a/../b.lua" becomes "/work/b.lua" whether or
  // not "a" exists. If the working directory cannot be read, the path comes back as given.
  return error ? std::string(path) : full.lexically_normal().string();
}

std::optional<std::string> PathInside(std::string_view folder, std::string_view relative) {
  return corelib::IFileSystem::PackagePath(folder, relative);
}

bool FileExists(std::string_view fullPath) {
  return Files().isFileExist(fullPath);
}

std::optional<std::string> ReadTextBeneath(const std::string& folder, std::string_view relative) {
  std::string error;
  std::optional<corelib::UniqueFd> fd =
      corelib::OpenBeneath(folder, relative, corelib::OpenFor::Reading, error);
  // The check is made on the open descriptor, so the file tested is the very one read below; a
  // directory ends here.
  if (!fd || !corelib::IsRegularFile(*fd)) return std::nullopt;
  return corelib::ReadRegularFileText(*fd, Files().GetReadLimit(), error);
}

std::optional<std::string> ReadText(std::string_view path) {
  return Files().ReadFile(path);
}

std::string DisplayName(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::string(path);
  for (std::string_view prefix : corelib::kPathPrefixes) {
    std::string root = Files().GetRoot(prefix);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // The path needs at least one character after the root and its slash. The slash test below
    // then keeps "/data/app2/x" from matching the root "/data/app".
    if (root.empty() || path.size() <= root.size() + 1) continue;
    if (path.substr(0, root.size()) == root && path[root.size()] == '/')
      return std::string(prefix) + std::string(path.substr(root.size() + 1));
  }
  return std::string(path);
}

value::Value NativeMember(const value::NativeObject& object, std::string_view name, bool& found) {
  const value::NativeMember* member = Classes().Lookup(object, name);
  // A member without a getter still counts as found, though its value comes back absent.
  found = member != nullptr;
  return member && member->get ? member->get(object) : value::Value();
}

bool SetNativeMember(value::NativeObject& object, std::string_view name, const value::Value& value) {
  return Classes().Set(object, name, value);
}

void LogInfo(std::string_view text) {
  corelib::LogInfo(text);
}

void LogWarning(std::string_view text) {
  corelib::LogWarning(text);
}

void LogError(std::string_view text) {
  corelib::LogError(text);
}

}  // namespace glimmora::script::services
