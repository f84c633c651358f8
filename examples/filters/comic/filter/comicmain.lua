-- The example comic filter: the runtime's comic post effect on the filter layer's camera, with the
-- levels and saturation of the filter config; its look-up images are the package's own
-- (filter/resource/lut_pre.png and lut.png), where the effect looks by default.
local comicmain = {}

function comicmain:Initialize(camera, rootconfig)
  self.camera = camera
  self.effect = camera:CreatePostEffect()
  if not self.effect:CreateResource("docs:filter/comic/comic") then
    ERROR("comic filter: the comic effect did not start")
    self.effect = nil
    return
  end
  local filter = rootconfig.filter
  self.effect:SetScriptParameter("uLop", filter.Levels or 8.0)
  self.effect:SetScriptParameter("saturation", filter.Saturation or 1.0)
end

function comicmain:Update(dt)
end

function comicmain:Exit()
  if not self.effect then return end
  self.effect:Disable()
  self.camera:DeletePostEffect(self.effect)
  self.effect = nil
end

return comicmain
