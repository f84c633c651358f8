/*
 * Defines the shapemodel library entry, which lists tamrixcore's; the header's extern gives it
 * external linkage.
 */
#include "platform/shapemodel/install.h"

#include "platform/tamrixcore/install.h"

namespace glimmora::shapemodel {

constexpr runtime::Library kLibrary{"shapemodel", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::shapemodel
