#pragma once
// The model tool's folder work on operating-system paths: a listing of a folder's bare entry names
// (files and folders, sorted by name; a missing folder lists nothing), every file name below a folder
// at any depth, folder creation with the folders above (an existing one is no error) and a file copy
// into a folder, logged with its source and target.
#include <string>
#include <vector>

namespace glimmora::editor::modeltool {

std::vector<std::string> ListFolder(const std::string& folder);
std::vector<std::string> FileNamesBelow(const std::string& folder);
void MakeFolder(const std::string& folder);
// Copies `source` to folder + "/" + its file name, replacing a file there; logs "copy " + source +
// " to " + target, and the reason when it fails.
void CopyInto(const std::string& source, const std::string& folder);
bool IsFile(const std::string& path);

}  // namespace glimmora::editor::modeltool
