-- Draws the frames that `peer_crowd record DIR` wrote (DIR/crowd.txt, its images and font) as fast as
-- it can, twice over: the first pass loads everything, the second is timed. Prints the cost a frame
-- and quits. Run: love bench/peers/love DIR
local dir
local images, fonts, frames = {}, {}, {}

local function numbers(line)
    local out = {}
    for v in line:gmatch("%S+") do out[#out + 1] = tonumber(v) end
    return out
end

local function readFile(path)
    local f = assert(io.open(path, "rb"))
    local data = f:read("*a")
    f:close()
    return data
end

local fontBytes
local function font(size)
    local px = math.max(1, math.floor(size + 0.5))
    if not fonts[px] then
        fontBytes = fontBytes or readFile(dir .. "/font.ttf")
        fonts[px] = love.graphics.newFont(love.filesystem.newFileData(fontBytes, "font.ttf"), px)
    end
    return fonts[px]
end

local function image(id)
    local data = love.filesystem.newFileData(readFile(dir .. "/sprites/" .. id .. ".png"), id .. ".png")
    return love.graphics.newImage(love.image.newImageData(data))
end

local function load()
    local frame
    for line in io.lines(dir .. "/crowd.txt") do
        local kind = line:sub(1, 1)
        if line:sub(1, 7) == "sprite " then
            local n, id = line:match("^sprite (%d+) (.+)$")
            images[tonumber(n)] = image(id)
        elseif line:sub(1, 6) == "frame " then
            frame = {clear = numbers(line:sub(7)), draws = {}}
            frames[#frames + 1] = frame
        elseif kind == "t" then
            -- Thirteen numbers, then the text to the end of the line.
            local rest = line:sub(3)
            local v = {}
            for _ = 1, 14 do
                local word, after = rest:match("^(%S+) ?(.*)$")
                v[#v + 1] = tonumber(word)
                rest = after or ""
            end
            v.text = rest
            v.kind = "t"
            frame.draws[#frame.draws + 1] = v
        else
            local v = numbers(line:sub(3))
            v.kind = kind
            frame.draws[#frame.draws + 1] = v
        end
    end
end

local quad = love.graphics.newQuad(0, 0, 1, 1, 1, 1)

local function clip(x, y, w, h)
    if w > 0 and h > 0 then
        love.graphics.setScissor(x, y, w, h)
    else
        love.graphics.setScissor()
    end
end

-- One image into a box, mirrored when asked, from a part of it (whole when sw is nil).
local function blit(img, flip, x, y, w, h, sx, sy, sw, sh)
    local iw, ih = img:getDimensions()
    sx, sy, sw, sh = sx or 0, sy or 0, sw or iw, sh or ih
    quad:setViewport(sx, sy, sw, sh, iw, ih)
    if flip then
        love.graphics.draw(img, quad, x + w, y, 0, -w / sw, h / sh)
    else
        love.graphics.draw(img, quad, x, y, 0, w / sw, h / sh)
    end
end

local function round(v) return math.floor(v + 0.5) end

-- Nine patches: corners keep their size (times the scale), edges stretch one way, the middle both.
local function sliced(img, flip, x, y, w, h, l, b, r, t, scale)
    local iw, ih = img:getDimensions()
    local sxs = {0, l, iw - r, iw}
    local sys = {0, t, ih - b, ih}
    local dl, dr, dt, db = l * scale, r * scale, t * scale, b * scale
    if flip then dl, dr = dr, dl end
    if dl + dr > w and dl + dr > 0 then local k = w / (dl + dr); dl, dr = dl * k, dr * k end
    if dt + db > h and dt + db > 0 then local k = h / (dt + db); dt, db = dt * k, db * k end
    local dxs = {round(x), round(x + dl), round(x + w - dr), round(x + w)}
    local dys = {round(y), round(y + dt), round(y + h - db), round(y + h)}
    for row = 1, 3 do
        for col = 1, 3 do
            local dcol = flip and 4 - col or col
            local sw, sh = sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]
            local dw, dh = dxs[dcol + 1] - dxs[dcol], dys[row + 1] - dys[row]
            if sw > 0 and sh > 0 and dw > 0 and dh > 0 then
                blit(img, flip, dxs[dcol], dys[row], dw, dh, sxs[col], sys[row], sw, sh)
            end
        end
    end
end

local function draw(frame)
    local c = frame.clear
    love.graphics.clear(c[1], c[2], c[3], 1)
    for _, d in ipairs(frame.draws) do
        if d.kind == "s" then
            -- N FLIP X Y W H R G B A CLIP [L B R T SCALE]
            love.graphics.setColor(d[7], d[8], d[9], d[10])
            clip(d[11], d[12], d[13], d[14])
            local img, flip = images[d[1]], d[2] == 1
            if d[15] then
                sliced(img, flip, d[3], d[4], d[5], d[6], d[15], d[16], d[17], d[18], d[19])
            else
                blit(img, flip, d[3], d[4], d[5], d[6])
            end
        elseif d.kind == "r" then
            love.graphics.setColor(d[5], d[6], d[7], d[8])
            clip(d[9], d[10], d[11], d[12])
            love.graphics.rectangle("fill", d[1], d[2], d[3], d[4])
        elseif d.kind == "b" then
            -- X Y W H R G B A CLIP TOP RIGHT BOTTOM LEFT
            love.graphics.setColor(d[5], d[6], d[7], d[8])
            clip(d[9], d[10], d[11], d[12])
            local x, y, w, h, top, right, bottom, left = d[1], d[2], d[3], d[4], d[13], d[14], d[15], d[16]
            if top > 0 then love.graphics.rectangle("fill", x, y, w, top) end
            if right > 0 then love.graphics.rectangle("fill", x + w - right, y + top, right, h - top - bottom) end
            if bottom > 0 then love.graphics.rectangle("fill", x, y + h - bottom, w, bottom) end
            if left > 0 then love.graphics.rectangle("fill", x, y + top, left, h - top - bottom) end
        elseif d.kind == "t" then
            -- X Y W H R G B A CLIP SIZE ALIGN, then the text
            love.graphics.setColor(d[5], d[6], d[7], d[8])
            clip(d[9], d[10], d[11], d[12])
            local f = font(d[13])
            love.graphics.setFont(f)
            local align = d[14] < 0 and "left" or (d[14] > 0 and "right" or "center")
            love.graphics.printf(d.text, d[1], d[2] + (d[4] - f:getHeight()) / 2, d[3], align)
        end
    end
    love.graphics.setScissor()
end

function love.run()
    for i = 1, #arg do
        local f = io.open(arg[i] .. "/crowd.txt", "r")
        if f then f:close(); dir = arg[i] end
    end
    if not dir then error("usage: love bench/peers/love DIR (a folder peer_crowd recorded)") end
    love.graphics.setDefaultFilter("linear", "linear")
    load()
    for n, frame in ipairs(frames) do
        draw(frame)
        -- The middle frame as a picture, to hold beside ours.
        if n == 300 then love.graphics.captureScreenshot(function(data) data:encode("png", "love-300.png") end) end
        love.graphics.present()
    end
    love.graphics.getStats()
    local start = love.timer.getTime()
    for _, frame in ipairs(frames) do
        love.event.pump()
        draw(frame)
        love.graphics.present()
    end
    local seconds = love.timer.getTime() - start
    io.write(string.format("love: frame 300 in %s/love-300.png\n", love.filesystem.getSaveDirectory()))
    io.write(string.format("love: %.2f ms a frame over %d frames (%s)\n", 1000 * seconds / #frames, #frames,
        select(2, love.graphics.getRendererInfo()) .. " " .. select(4, love.graphics.getRendererInfo())))
    return function() return 0 end
end
