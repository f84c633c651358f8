/*
 * Finds a type entry by its key with a linear scan, and packs flat triangle numbers into float
 * rows.
 */
#include "facelift/landmark_tables.h"

namespace glimmora::facelift {

const TypeEntry* LandmarkTables::FindType(std::string_view key) const {
  for (const TypeEntry& entry : typeid_())
    if (entry.key == key) return &entry;
  return nullptr;
}

maths::vector3array TriangleRows(std::span<const int> numbers) {
  // Leftover numbers that fill no row are dropped: 7 numbers give 2 rows.
  maths::vector3array triangles;
  for (std::size_t i = 0; i + 2 < numbers.size(); i += 3)
    triangles.PushBack(maths::vector3(static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1]),
                                      static_cast<float>(numbers[i + 2])));
  return triangles;
}

}  // namespace glimmora::facelift
