-- The example of the older bright-eye driver: the main camera's eyes brightened inside a mask the
-- driver draws from each face's eye landmarks, at the "Strength" of the filter config (0 to 100).
local brighteyes = require "beauty.beauty_brighteyes"

local main = {}

function main:Initialize(camera, rootconfig)
  self.ready = brighteyes.Initialize(camera)
  if not self.ready then
    ERROR("brighteyes: the driver did not start")
    return
  end
  brighteyes.SetStrength(rootconfig.filter.Strength or 100)
end

function main:Update(dt)
  if self.ready then brighteyes.Update(dt) end
end

function main:Exit()
  if self.ready then brighteyes.Release() end
  self.ready = false
end

return main
