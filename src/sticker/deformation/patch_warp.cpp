/*
 * Reads a patch entry and builds its circle only when the reading succeeds.
 */
#include "sticker/deformation/patch_warp.h"

namespace glimmora::sticker {

bool PatchWarp::ReadEntry(const value::Value& entry, const std::string& materialPath) {
  const std::optional<WarpCircle> read = ReadPatchEntry(entry);
  if (!read) return false;
  BuildCircle(*read, materialPath);
  return true;
}

}  // namespace glimmora::sticker
