-- The toon character: a charaModelToonNode made from the package's version-2 character folder, its
-- meshes toon-shaded by the default mesh-to-type table, filed in the Output layer and turning slowly;
-- its skeleton's animation is advanced every frame.
local toonmodel = require "tamrixutility.tamrixnode.toonmodel.charamodeltoonnode"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.model = toonmodel.new()
  self.model:Queue("Output")
  self.model:CreateResource(rootdir .. "character")
  self.model:SetLocalPosition(0, 0, -4)
  self.model:SetLocalScale(1.6, 1.6, 1.6)
end
function game:Update(def)
  self.model:UpdateAnimation(def)
end
function game:Exit()
  self.model:Destroy()
end
return game
