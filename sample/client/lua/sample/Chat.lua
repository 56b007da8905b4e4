-- The chat at the lower right of the screen: the companions' lines in emoji text (names underlined, a button span,
-- a flashing word, faces and a banner from the valley's emoji atlas) in a recycling list, each line as high as its
-- text, and the manual's clip playing once at the upper left.
local Chat = {}
Chat.__index = Chat

local kWidth, kHeight = 300, 112

-- What the companions say, over and over: the list holds a thousand lines on a handful of cells.
local kSayings = {
    "<line><color=#9fd8ff>Lan</color></line>: the tea is ready at the <button><1><color=#ffff66>pavilion</color></button> [grin]",
    "<line><color=#ffb0a0>Mei</color></line>: <flash>look</flash> up, the maples turn red [banner]",
    "<line><color=#b0ffb0>Shan</color></line>: who left a blade by the stones? [wink]",
    "<line><color=#9fd8ff>Lan</color></line>: the path is steep after the rain, go slowly [frown]",
}
local kLines = 1000

local function Line(index)
    if index == 0 then
        return Chat.greeting
    end
    return kSayings[(index - 1) % #kSayings + 1]
end

-- A child of the screen with a rectangle from its parent's bottom-right or top-left corner.
local function Panel(name, parent, corner, size, at)
    local panel = Engine.GameObject(name, parent.transform)
    panel.layer = parent.layer
    local rect = panel:AddComponent(Engine.RectTransform)
    rect.anchorMin, rect.anchorMax, rect.pivot = corner, corner, corner
    rect.sizeDelta = size
    rect.anchoredPosition = at
    return panel, rect
end

function Chat.Show(bundle, root, playerName)
    Chat.greeting = "<color=#ffd27f>[!系统]</color> 欢迎 Welcome, <line>" .. playerName .. "</line> [smile]"
    EmojiTextSpace.EmojiText.BuildEmojiLookUp(bundle:LoadAsset("Emoji.txt", Engine.TextAsset).text)
    local material = bundle:LoadAsset("EmojiText.asset", Engine.Material)

    local panel = Panel("Chat", root, Engine.Vector2(1, 0), Engine.Vector2(kWidth, kHeight), Engine.Vector2(-6, 6))
    panel:AddComponent(Engine.RawImage).color = Engine.Color(0.08, 0.1, 0.14, 0.72)
    panel:AddComponent(Engine.RectMask2D)
    local scroll = panel:AddComponent(Engine.ScrollRect)
    scroll.content = Engine.GameObject("Content", panel.transform):AddComponent(Engine.RectTransform)
    local scroller = panel:AddComponent(Engine.Scroller)
    local padding = scroller.padding
    padding.left = 6
    scroller.padding = padding
    scroller.spacing = 2

    -- A line's cell: its text hangs from the cell's top-left corner and sizes itself.
    local template = Engine.GameObject("ChatLine", panel.transform)
    template:AddComponent(Engine.RectTransform)
    local cell = template:AddComponent(ListViewCell)
    local function AddText(parent)
        local holder = Engine.GameObject("Text", parent.transform)
        holder.layer = root.layer
        local rect = holder:AddComponent(Engine.RectTransform)
        rect.anchorMin, rect.anchorMax, rect.pivot = Engine.Vector2(0, 1), Engine.Vector2(0, 1), Engine.Vector2(0, 1)
        local text = holder:AddComponent(EmojiTextSpace.EmojiText)
        text.material = material
        text.fontSize = 14
        return text
    end
    AddText(template)
    template:SetActive(false)
    -- Measures a line's height before its cell is made; it draws nothing.
    local probe = AddText(panel)
    probe.enabled = false

    local self = setmetatable({panel = panel, scroller = scroller, spans = 0}, Chat)
    local delegate = panel:AddComponent(ListViewSimpleDelegate)
    delegate.CellPrefab = cell
    delegate.NumberOfCellsDel = function() return kLines end
    delegate.CellSizeDel = function(index)
        probe.text = Line(index)
        return math.ceil(probe:GetRectSize().y)
    end
    delegate.CellRefreshDel = function(line, index)
        local text = line.transform:Find("Text"):GetComponent(EmojiTextSpace.EmojiText)
        text.text = Line(index)
        text:AddClickListener(function() self:SpanClicked() end, 1)
    end
    scroller:ReloadData(0)

    -- The manual's clip, once, at the upper left under the banner.
    local screen = Panel("Manual", root, Engine.Vector2(0, 1), Engine.Vector2(96, 54), Engine.Vector2(6, -40))
    local image = screen:AddComponent(Engine.RawImage)
    screen:AddComponent(Engine.VideoPlayer)
    local movie = screen:AddComponent(VideoMovie)
    movie.rawImage = image
    movie:SetPlayEndOrPlayLoopCallBack(function(player)
        print(("[Sample] the manual's clip played its %d frames"):format(player.frameCount))
    end)
    movie:SetPlayerErrorCallBack(function(_, message) print("[Sample] the manual's clip failed: " .. message) end)
    movie:SetVideoClip(bundle:LoadAsset("Manual.ogv", Engine.VideoClip), true)
    return self
end

function Chat:SpanClicked()
    self.spans = self.spans + 1
    print("[Sample] the span leads to the pavilion")
end

-- Scrolls the chat so that the line stands at the top.
function Chat:ShowLine(line)
    self.scroller:JumpToDataIndex(line, 0, 0, true, Engine.Ease.Linear, 0)
end

-- The lines in sight, first and last.
function Chat:InSight()
    return self.scroller.StartDataIndex, self.scroller.EndDataIndex - 1
end

return Chat
