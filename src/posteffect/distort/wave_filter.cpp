/*
 * Sets the wave's fields to their defaults and, at each parameter update, copies them to the
 * material by uniform name. The mask goes through the host, which turns an engine texture into a
 * uniform, while the four scalars go straight to the device. ScalarOf reads those, so a plain
 * number serves as well as the one-component vectors stored here.
 */
#include "posteffect/distort/wave_filter.h"

#include "platform/gpu/device.h"
#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

WaveFilter::WaveFilter(const EffectServices& services)
    : OnePassEffect(services, {kWaveFilterMaterial, 100, "_MainTex", true, tamrixcore::CF_COLOR, "queue"}) {}

void WaveFilter::Prepare(EffectHost& host, maths::vector2) {
  tamrixcore::TexturePtr blank = host.LoadTexture(kBlankTexture, TextureLoad::Nearest());
  // A failed load leaves the field nil instead of holding a null texture.
  SetField("MaskTex", blank ? value::Value(blank) : value::Value());
  SetField("Phase", value::Value(maths::vector1{phase_}));
  SetField("OffsetMount", value::Value(maths::vector1{offsetMount_}));
  SetField("FrameIndex", value::Value(maths::vector1{frameIndex_}));
  SetField("RegionCount", value::Value(maths::vector1{regionCount_}));
  for (const char* name : {"MaskTex", "Phase", "OffsetMount", "FrameIndex", "RegionCount"})
    host.RegisterScriptParameter(name);
}

void WaveFilter::UpdateParameters(EffectHost& host) {
  // When Read gives no texture nothing is written, so the material keeps its mask.
  if (tamrixcore::TexturePtr mask = mask_.Read(host, Field("MaskTex")))
    host.SetParameter(Material(), "_MaskTex", value::Value(mask));
  gpu::IDevice& device = host.Device();
  device.SetParameter(Material(), "_Phase", Kept(Field("Phase"), phase_, ScalarOf));
  device.SetParameter(Material(), "_OffsetMount", Kept(Field("OffsetMount"), offsetMount_, ScalarOf));
  device.SetParameter(Material(), "_FrameIndex", Kept(Field("FrameIndex"), frameIndex_, ScalarOf));
  device.SetParameter(Material(), "_RegionCount", Kept(Field("RegionCount"), regionCount_, ScalarOf));
}

}  // namespace glimmora::posteffect
