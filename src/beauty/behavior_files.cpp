/*
 * Passes the runtime's class table to one registration function after another, so that each beauty
 * behaviour becomes known under its file. It keeps no state of its own: what the calls leave
 * behind is in the class table and, for those that are also given it, the runtime. A behaviour
 * whose registration is not reached from here is not made when a scene bundle names its file.
 */
#include "beauty/behavior_files.h"

#include "beauty/cosmetic_alpha.h"
#include "beauty/face_beauty_behavior.h"
#include "beauty/face_parts/feed_face_part_renders.h"
#include "beauty/face_parts/feed_face_skin_behavior.h"
#include "beauty/face_parts/feed_face_sticker_behavior.h"
#include "beauty/face_parts/skin_stuff_behavior.h"
#include "beauty/haircolor/haircolor_behavior.h"
#include "beauty/lenses/cosmetic_contact_lenses.h"
#include "beauty/lenses/cosmetic_contact_lenses_mask.h"
#include "beauty/lenses/input_frame_quad_control.h"
#include "beauty/makeup_layers/makeup_base.h"
#include "beauty/makeup_layers/makeup_face_seg.h"
#include "beauty/makeup_layers/makeup_mark.h"
#include "beauty/makeup_layers/makeup_refobj.h"
#include "beauty/makeup_layers/makeup_zptmask.h"
#include "beauty/voderiza/texturetest.h"
#include "beauty/voderiza/voderiza_highlight_quad.h"
#include "beauty/voderiza/voderiza_layers.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

void RegisterBehaviorFiles(runtime::Runtime& runtime) {
  // Fetched once and passed by reference, so all the registrations below work on the same table.
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  RegisterCosmeticAlphaFile(classes);
  RegisterFaceBeautyBehaviorFile(runtime, classes);
  // The makeup layers: makeup_base and its variants, after what they hold their nodes in.
  DescribeMakeupRefObjClass(classes);
  // Must stay below the description of the ref-object class, which the makeup layers hold their
  // nodes in.
  RegisterMakeupBaseFile(runtime, classes);
  RegisterMakeupZptMaskFile(runtime, classes);
  RegisterMakeupFaceSegFile(classes);
  RegisterMakeupMarkFile(runtime, classes);
  // The contact lenses, their eye mask and input-frame quad.
  RegisterCosmeticContactLensesFile(runtime, classes);
  RegisterCosmeticContactLensesMaskFile(runtime, classes);
  RegisterInputFrameQuadControlFile(classes);
  // The lipstick scenes' highlight quad and layers.
  RegisterVoderizaHighlightQuadFile(runtime, classes);
  RegisterVoderizaLayerFiles(runtime, classes);
  RegisterTextureTestFile(classes);
  RegisterHairColorBehaviorFile(runtime, classes);
  // The face parts.
  RegisterFeedFaceStickerBehaviorFile(runtime, classes);
  RegisterFeedFaceSkinBehaviorFile(runtime, classes);
  RegisterFeedFacePartRenderFiles(classes);
  RegisterSkinStuffBehaviorFile(runtime, classes);
}

}  // namespace glimmora::beauty
