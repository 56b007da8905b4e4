-- The loading screen: a title, a line that says what happens, and a bar that fills.
local Loading = {}
Loading.__index = Loading

function Loading.Show()
    local root = Engine.Object.Instantiate(Engine.Resources.Load("Loading", Engine.GameObject), nil)
    local screen = setmetatable({root = root}, Loading)
    screen.status = root.transform:Find("Panel/Status"):GetComponent(Engine.Text)
    screen.bar = root.transform:Find("Panel/Track/Bar"):GetComponent(Engine.RectTransform)
    screen:SetProgress(0)
    return screen
end

function Loading:SetStatus(text)
    self.status.text = text
end

function Loading:SetProgress(fraction)
    self.bar.anchorMax = Engine.Vector2(math.max(0, math.min(1, fraction)), 1)
end

-- Shows a download's bytes in the status line and fills the bar by them.
function Loading:SetBytes(text, bytes, total)
    self:SetStatus(("%s %d / %d KB"):format(text, math.floor(bytes / 1024), math.ceil(total / 1024)))
    self:SetProgress(total > 0 and bytes / total or 1)
end

function Loading:Hide()
    Engine.Object.Destroy(self.root)
end

return Loading
