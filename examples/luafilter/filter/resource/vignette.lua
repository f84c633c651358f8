-- The example's post effect: the scene drawn through the vignette material, its radius a fifth of
-- the view's width.
local tamrix = require "tamrixengine"

local Vignette = PosteffectBase:extend("vignette")

function Vignette:Initialize(host, size)
  self.material = host:CreateMaterial("ress:filter/resource/material/vignette.material")
  self.quad = host:CreateRenderObject()
  self.scene = host:NewParameterSlot(tamrix.UNIFORM, "TEXTURE_DIFFUSE")
  self:Resizeview(size)
  return 300
end

function Vignette:Resizeview(size)
  self.material:SetParameter("VIGNETTE_SIZE", size)
  self.material:SetParameter("VIGNETTE_RADIUS", vector1(size.x / 5))
end

function Vignette:Process(context, original, scene, output)
  context:BeginRenderPass(output, tamrix.CF_COLOR)
  self.material:SetParameter(self.scene, scene:GetAttachment(tamrix.TA_COLOR_0))
  context:Draw(self.quad, self.material)
  context:EndRenderPass()
end

return Vignette
