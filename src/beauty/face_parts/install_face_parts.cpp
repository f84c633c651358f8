/*
 * Hands the caller's class table to the registration call of each face-part group in turn, keeping
 * no state of its own, so a new face-part behaviour needs its call added here.
 */
#include "beauty/face_parts/install_face_parts.h"

#include "beauty/face_parts/feed_face_part_renders.h"
#include "beauty/face_parts/feed_face_skin_behavior.h"
#include "beauty/face_parts/feed_face_sticker_behavior.h"
#include "beauty/face_parts/skin_stuff_behavior.h"

namespace glimmora::beauty {

void RegisterFacePartFiles(value::ClassTable& classes) {
  RegisterFeedFaceStickerBehaviorFile(classes);
  RegisterFeedFaceSkinBehaviorFile(classes);
  RegisterFeedFacePartRenderFiles(classes);
  RegisterSkinStuffBehaviorFile(classes);
}

}  // namespace glimmora::beauty
