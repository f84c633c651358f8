#include "facelift/landmark_tables.h"

namespace glimmora::facelift {

const TypeEntry* LandmarkTables::FindType(std::string_view key) const {
  for (const TypeEntry& entry : typeid_())
    if (entry.key == key) return &entry;
  return nullptr;
}

}  // namespace glimmora::facelift
