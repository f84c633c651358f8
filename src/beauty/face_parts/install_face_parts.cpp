#include "beauty/face_parts/install_face_parts.h"

#include "beauty/face_parts/feed_face_part_renders.h"
#include "beauty/face_parts/feed_face_skin_behavior.h"
#include "beauty/face_parts/feed_face_sticker_behavior.h"
#include "beauty/face_parts/skin_stuff_behavior.h"

namespace glimmora::beauty {

void RegisterFacePartFiles() {
  RegisterFeedFaceStickerBehaviorFile();
  RegisterFeedFaceSkinBehaviorFile();
  RegisterFeedFacePartRenderFiles();
  RegisterSkinStuffBehaviorFile();
}

}  // namespace glimmora::beauty
