-- The loading screen: a title, a line that says what happens, and a bar that fills; when the start fails, the line
-- says why and a button tries again.
local Loading = {}
Loading.__index = Loading

-- Where the retry button's middle is, as shares of the screen's width and height, as the screen's document has it.
Loading.kRetryAt = Engine.Vector2(0.5, 0.17)

function Loading.Show()
    local root = Engine.Object.Instantiate(Engine.Resources.Load("Loading", Engine.GameObject), nil)
    local screen = setmetatable({root = root}, Loading)
    screen.status = root.transform:Find("Panel/Status"):GetComponent(Engine.Text)
    screen.bar = root.transform:Find("Panel/Track/Bar"):GetComponent(Engine.RectTransform)
    screen.retry = root.transform:Find("Panel/Retry").gameObject
    screen.retry:GetComponent(Engine.Button).onClick:Add(function() screen:Retry() end)
    screen:SetProgress(0)
    return screen
end

function Loading:IsShown()
    return Engine.IsAlive(self.root)
end

-- Says why the start failed and offers the retry button, which calls `retry` once.
function Loading:ShowFailure(text, retry)
    self:SetStatus(text)
    self.onRetry = retry
    -- Taps and clicks reach the button through the event system; the valley's screen brings its own.
    if not Engine.IsAlive(Engine.EventSystem.current) then
        self.root:AddComponent(Engine.EventSystem)
    end
    self.retry:SetActive(true)
end

function Loading:Retry()
    local retry = self.onRetry
    if retry then
        self.onRetry = nil
        self.retry:SetActive(false)
        retry()
    end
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
