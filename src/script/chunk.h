#pragma once
// A compiled script file, ready to run.
#include <memory>
#include <string>

namespace glimmora::script {

namespace lua {
struct ChunkData;
}

class Chunk {
 public:
  Chunk() = default;
  explicit operator bool() const { return data_ != nullptr; }
  // The name its errors carry: the prefixed path it was compiled from.
  const std::string& name() const;

 private:
  friend class ScriptHost;
  explicit Chunk(std::shared_ptr<lua::ChunkData> data) : data_(std::move(data)) {}
  std::shared_ptr<lua::ChunkData> data_;
};

// What Compile answers: a chunk, or the compiler's (or the file service's) error text.
struct CompileResult {
  Chunk chunk;
  std::string error;
  bool ok() const { return static_cast<bool>(chunk); }
};

}  // namespace glimmora::script
