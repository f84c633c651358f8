-- The example filter's main script: a vignette of the package's own post effect, its clear middle
-- between the eyes of the first face (landmarks 74 and 77), its tint pulsing once every "Period"
-- seconds of the filter config between half and full shade.
local videodecet = require "tamrixutility.videodecet"

local MATERIAL = "ress:filter/resource/material/vignette.material"

local luamain = {}

function luamain:Initialize(camera, rootconfig)
  self.camera = camera
  self.time = 0
  self.period = rootconfig.filter.Period or 2.0
  self.effect = camera:CreatePostEffect()
  if not self.effect:CreateResource("ress:filter/resource/vignette") then
    ERROR("luafilter: the vignette did not start")
    return
  end
  self.effect:RegisterParameter("VIGNETTE_CENTER", MATERIAL)
  self.effect:RegisterParameter("VIGNETTE_TINT", MATERIAL)
end

-- The middle of the eyes in texture coordinates (v from the bottom), or the picture's middle.
local function EyesMiddle()
  local faces = videodecet.GetFaces()
  if #faces == 0 then return vector2(0.5, 0.5) end
  local points = faces[1]:GetKeypointArray()
  local left, right = points[75], points[78]
  return vector2(((left.x + right.x) / 2 + 1) / 2, ((left.y + right.y) / 2 + 1) / 2)
end

function luamain:Update(dt)
  if not self.effect then return end
  self.time = self.time + dt
  local shade = 0.75 - 0.25 * math.cos(self.time / self.period * 2 * math.pi)
  self.effect:VIGNETTE_CENTER(EyesMiddle())
  self.effect:VIGNETTE_TINT(vector4(1 - shade, 1 - shade, 1 - shade * 0.5, 1))
end

function luamain:OnRecordStart()
  self.time = 0
end

function luamain:Exit()
  if not self.effect then return end
  self.effect:Disable()
  self.camera:DeletePostEffect(self.effect)
  self.effect = nil
end

return luamain
