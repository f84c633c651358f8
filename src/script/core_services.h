#pragma once
// The core services the script host reaches: the file service, the native member bindings and the
// log. Every call the host makes to them goes through here, so that a change in how the runtime
// hands them out is one edit.
#include <optional>
#include <string>
#include <string_view>

#include "value/value.h"

namespace glimmora::script::services {

// The full path of a prefixed or plain path; absent (logged by the file service) when it leaves its folder.
std::optional<std::string> ResolvePath(std::string_view path);
// A plain relative path taken from the working directory, as the file service opens it; prefixed and
// full paths as they are.
std::string FromWorkingFolder(std::string_view path);
// `relative` below `folder`, refused (logged) when it is absolute or leads out, symbolic links followed.
std::optional<std::string> PathInside(std::string_view folder, std::string_view relative);
bool FileExists(std::string_view fullPath);
// The text of a regular file `relative` beneath `folder`, opened in one step; absent (not logged)
// when there is none or it leads out.
std::optional<std::string> ReadTextBeneath(const std::string& folder, std::string_view relative);
// The text of a prefixed or plain path; absent (logged) when it cannot be read.
std::optional<std::string> ReadText(std::string_view path);
// The prefixed form of a full path that lies below one of the prefix folders, else the path itself.
std::string DisplayName(std::string_view path);

// A native member of an engine object by name: found tells whether the object's class has one.
value::Value NativeMember(const value::NativeObject& object, std::string_view name, bool& found);
bool SetNativeMember(value::NativeObject& object, std::string_view name, const value::Value& value);

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace glimmora::script::services
