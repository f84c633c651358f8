-- The face-mesh head: the face-mesh model driven by the game's lifecycle.
local facemesh = require "facemesh"

local game = {}

function game:Initialize(camera, config, rootdir, rootconfig)
  facemesh.Initialize()
  self.config = rootdir .. "facemesh.json"
  self.loaded = facemesh.LoadConfig(self.config)
end

-- Before the first camera frame the video size is not known and the load is refused (logged);
-- it is tried again at the next frame until it holds.
function game:Update(frameTime)
  if not self.loaded then
    self.loaded = facemesh.LoadConfig(self.config)
  end
  facemesh.Update(frameTime)
end

function game:Exit()
  facemesh.ReleaseResource()
end

return game
