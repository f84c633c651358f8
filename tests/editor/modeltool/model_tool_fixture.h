#pragma once
// The model tool's test fixture: a runtime whose "test:" folder is the test's own, a tool entry made
// by name, and helpers that write mesh files, JSON and text and read files back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/modeltool/model_tool.h"
#include "feature/page_entry.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_data.h"
#include "platform/meshfile/mesh_file.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::editor::modeltool::testing {

using Positions = std::vector<std::array<float, 3>>;

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline nlohmann::json ReadJson(const std::string& path) {
  return nlohmann::json::parse(ReadText(path), nullptr, false);
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Every path below the folder, relative to it, sorted.
inline std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != decltype(it)(); ++it)
    out.push_back(std::filesystem::relative(it->path(), folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

// A mesh of these positions (with normals along +z) and triangle indices.
inline void WriteMesh(const std::string& path, const Positions& positions,
                      const std::vector<std::uint32_t>& indices) {
  meshfile::Mesh mesh;
  std::vector<float> p, n;
  for (const auto& v : positions) {
    p.insert(p.end(), v.begin(), v.end());
    n.insert(n.end(), {0.0f, 0.0f, 1.0f});
  }
  mesh.streams = {{meshfile::kPosition, 3, p}, {meshfile::kNormal, 3, n}};
  mesh.indices = indices;
  mesh.subMeshes = {{"all", 0, static_cast<std::uint32_t>(indices.size())}};
  mesh.bindBox = mesh.PositionBox();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes(path, meshfile::EncodeMesh(mesh), error)) << error;
}

// The positions of the "v" lines of an OBJ file.
inline Positions ObjPositions(const std::string& path) {
  Positions out;
  std::istringstream in(ReadText(path));
  std::string tag;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::array<float, 3> v{};
    if (fields >> tag && tag == "v" && fields >> v[0] >> v[1] >> v[2]) out.push_back(v);
  }
  return out;
}

class ModelToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string() + "/");
    entry = runtime::Current().Get<feature::PageEntries>().Make(kModelTool, runtime::Current());
    ASSERT_TRUE(entry);
    tool = dynamic_cast<ModelTool*>(entry.get());
    ASSERT_TRUE(tool);
  }

  std::string Write(const std::string& relative, const std::string& text) {
    return folder.Write(relative, text);
  }
  std::string WriteJson(const std::string& relative, const nlohmann::json& json) {
    return folder.Write(relative, json.dump());
  }
  std::string Path(const std::string& relative) const { return folder / relative; }

  ::glimmora::testing::TempDir folder;
  corelib::LogCapture log;
  std::unique_ptr<feature::PageEntry> entry;
  ModelTool* tool = nullptr;
};

}  // namespace glimmora::editor::modeltool::testing
