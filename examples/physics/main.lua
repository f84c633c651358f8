-- The ears' game: the model animation runs the tree on every frame.
local modelanimation = require "lightgame.modelanimation"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.animation = modelanimation.new(camera, rootdir, "tree.json", rootconfig.lightgame)
end
function game:Update(def) self.animation:Update(def) end
function game:OnRecordStart() self.animation:OnRecordStart() end
function game:Exit() self.animation:Exit() end
return game
