#include "pages/gift/install.h"

#include "pages/gift/gift_scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::pages::gift {

void Install(runtime::Runtime& runtime) {
  DescribeGiftSceneClass(runtime, runtime.Get<value::ClassTable>());
}

}  // namespace glimmora::pages::gift
