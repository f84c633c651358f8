#pragma once
// Reads bytes as a glTF asset the way `glimmora mesh import` does: written into a folder of its own
// as a .gltf (text) or a .glb (the binary container), imported into an output folder beside it,
// then the folder removed. A refusal must leave no output; a crash, an escaping exception or a
// refusal that wrote files is a fault. Used by the libFuzzer target and by the test that replays
// the seeds.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "meshimport/gltf_import.h"

namespace glimmora::fuzz {

// Answers whether the bytes imported.
inline bool ImportGltfBytes(const std::uint8_t* data, std::size_t size) {
  std::string pattern = (std::filesystem::temp_directory_path() / "glimmora_gltf_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return false;
  const std::filesystem::path folder(pattern);
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const std::string file = (folder / (binary ? "asset.glb" : "asset.gltf")).string();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  meshimport::ImportReport report;
  std::string error;
  const bool imported = meshimport::ImportGltf(file, (folder / "out").string(), report, error);
  const bool wroteOnRefusal =
      !imported && (!report.written.empty() || std::filesystem::exists(folder / "out"));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (wroteOnRefusal || (!imported && error.empty())) __builtin_trap();
  return imported;
}

}  // namespace glimmora::fuzz
