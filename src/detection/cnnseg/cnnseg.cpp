#include "detection/cnnseg/cnnseg.h"

namespace glimmora::detection {

void cnnseg::SetCnnSegMark(bool mark) {
  cnnsegmark = mark;
  shell_.SetCnnSegMark(mark);
}

void cnnseg::Initialize(int w, int h) {
  if (!cnnsegmark || shell_.cnnsegInit) return;
  shell_.InitCnnSeg(w, h);
}

void cnnseg::Update(const tamrixcore::PixelStreamPtr& stream, double frameTime) {
  if (!cnnsegmark) return;
  ts = stream;
  def = frameTime;
  shell_.startNewUpdate();
}

void cnnseg::RunSeg() {
  if (!cnnsegmark || !judges_.AnyWantsRun()) return;
  shell_.startNewUpdate();
  GetSegTexture();
}

tamrixcore::TexturePtr cnnseg::GetSegTexture() {
  if (!cnnsegmark || !shell_.cnnsegInit) return nullptr;
  return shell_.Update(ts, def);
}

}  // namespace glimmora::detection
