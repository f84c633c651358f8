#pragma once
// MaskRectangle: what the templates' mask sequences share: the render of their picture rectangle (the
// template's own grid mask render, none when its material could not be assembled) and whether it is
// shown. Each operation is nothing without a render.
#include <memory>
#include <optional>

namespace glimmora::templates {

template <class Render>
class MaskRectangle {
 public:
  void SetSequence(int sequence) {
    if (maskrender) maskrender->SetSequence(sequence);
  }
  void After() {
    if (maskrender) maskrender->After();
  }
  // Handed to the render only when it differs from isShow; whether it did.
  bool SetShow(bool show) {
    if (isShow == show) return false;
    isShow = show;
    if (maskrender) maskrender->SetShow(show);
    return true;
  }

  std::unique_ptr<Render> maskrender;
  std::optional<bool> isShow;
};

}  // namespace glimmora::templates
