-- The manipulators' game: snow that slows while the mouth is open, a calm emitter that turns into
-- a burst, and a halo on person 1 run by the model animation.
local slowdown = require "lightgame.manipulatepartical.slowdown"
local switch = require "lightgame.manipulatepartical.switch"
local modelanimation = require "lightgame.modelanimation.modelanimation"
local OPEN_MOUTH = 4
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.snow = slowdown(rootdir .. "fx/snow.json", OPEN_MOUTH, 0.5, config.soundA, config.soundB)
  self.snow:SetLocalPosition(0, 0.6, 0)
  self.swap = switch(rootdir .. "fx/calm.json", rootdir .. "fx/burst.json", OPEN_MOUTH, config.soundA, config.soundB)
  self.swap:SetLocalPosition(0, -0.4, 0)
  self.swap:RegisterGlobalScaleCallback("X", {{0, 1}, {1, 2}})
  self.animation = modelanimation.new(camera, rootdir, "tree.json", rootconfig.lightgame)
end
function game:Update(def)
  self.snow:Update(def)
  self.swap:Update(def)
  self.animation:Update(def)
end
function game:OnRecordStart() self.animation:OnRecordStart() end
function game:Exit()
  self.snow:Exit()
  self.swap:Exit()
  self.animation:Exit()
end
return game
