/*
 * Keeps a list of host windows without duplicates and writes pixel streams out as PNG files.
 * SaveToPng checks the stream, resolves the path through the runtime's file service, makes the
 * parent folder and leaves the encoding to WritePngFile, which reports failure by its result
 * alone.
 */
#include "platform/tamrixcore/graphic_system.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

IGraphicSystem::IGraphicSystem(runtime::Runtime& runtime) : files_(runtime.Get<corelib::IFileSystem>()) {}

bool IGraphicSystem::RegisterRenderWindow(const RenderTargetPtr& window) {
  // Refusing null and repeats here means a removal has one entry at most to erase.
  if (!window || IsRenderWindow(window)) return false;
  windows_.push_back(window);
  return true;
}

bool IGraphicSystem::RemoveRenderWindow(const RenderTargetPtr& window) {
  const auto at = std::find(windows_.begin(), windows_.end(), window);
  if (!window || at == windows_.end()) return false;
  windows_.erase(at);
  return true;
}

bool IGraphicSystem::IsRenderWindow(const RenderTargetPtr& window) const {
  return window && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

bool IGraphicSystem::SaveToPng(const std::string& path, const PixelStream& stream) {
  if (!IsWellFormed(stream)) {
    corelib::LogError("IGraphicSystem:SaveToPng: the stream for " + path + " holds no whole image");
    return false;
  }
  const std::optional<std::string> full = files_.PathAssembly(path);
  if (!full) {
    corelib::LogError("IGraphicSystem:SaveToPng: the path " + path + " cannot be resolved");
    return false;
  }
  std::error_code made;
  // The overload with an error code does not throw, and a folder that exists already is no error,
  // so a set code means a real failure. A bare file name has no parent and skips this.
  if (const std::filesystem::path folder = std::filesystem::path(*full).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, made);
  if (made || !WritePngFile(*full, stream)) {
    corelib::LogError("IGraphicSystem:SaveToPng: cannot write " + *full +
                      (made ? ": " + made.message() : ""));
    return false;
  }
  return true;
}

bool WritePngFile(const std::string& path, const PixelStream& stream) {
  if (!IsWellFormed(stream)) return false;
  const int width = static_cast<int>(stream.size.x);
  const int height = static_cast<int>(stream.size.y);
  const int channels = BytesPerPixel(stream.format);
  // The stride is width * channels because rows lie packed: 100 RGB pixels make 300 bytes. stb
  // answers 0 on failure.
  return stbi_write_png(path.c_str(), width, height, channels, stream.pixels.data(), width * channels) != 0;
}

}  // namespace glimmora::tamrixcore
