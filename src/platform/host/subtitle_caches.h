#pragma once
// The host's caches of the video-editing page's subtitles, objects of the host bridge `dovrapp` that
// a host may offer: SDFInfo receives the information of each subtitle the host asks about,
// TextureStreamRepo holds the emoji pictures the host prepared for the runtime's requests, FontIndex
// records which of the host's fonts each text falls back to. All calls are on the script thread.
#include <cstdint>
#include <string>
#include <vector>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::host {

class SDFInfo {
 public:
  virtual ~SDFInfo() = default;
  virtual void SetSDFSubtitleInfo(std::int64_t subtitleId, const value::TablePtr& info) = 0;
  virtual void ClearSDFInfos() = 0;
};

class TextureStreamRepo {
 public:
  virtual ~TextureStreamRepo() = default;
  // The pictures of the emoji the host answered for request `requestId`: one entry per emoji of the
  // list (from 1), a picture stream, false or nothing where the host has none.
  virtual value::TablePtr GetTextureStreams(std::int64_t requestId,
                                            const std::vector<value::Value>& emoji) = 0;
  virtual void Clear() = 0;
};

class FontIndex {
 public:
  virtual ~FontIndex() = default;
  virtual void Set(const std::string& text, std::int64_t index) = 0;
  virtual void Clear() = 0;
};

}  // namespace glimmora::host
