#include "beauty/face_parts/install_face_parts.h"

#include "beauty/face_parts/feed_face_sticker_behavior.h"

namespace glimmora::beauty {

void RegisterFacePartFiles() {
  RegisterFeedFaceStickerBehaviorFile();
}

}  // namespace glimmora::beauty
