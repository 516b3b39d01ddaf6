-- A 1280 x 720 window with no vertical sync, so that a frame costs what its drawing costs.
function love.conf(t)
    t.identity = "holdline-peer-crowd"
    t.window.title = "crowd"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
