-- The bag: a thousand items in a grid that keeps cells only for the items in sight. A cell that scrolls out of
-- sight is hidden and kept, and the next item to come into sight gets it.
local Sparks = require "sample.Sparks"

local Bag = {}
Bag.__index = Bag

local kItemCount = 1000

-- The kinds of things a wanderer carries, in both languages, each with its colour.
local kKinds = {
    {"青锋剑", "Blade", Engine.Color(0.72, 0.78, 0.82, 1)},
    {"金疮药", "Salve", Engine.Color(0.85, 0.66, 0.28, 1)},
    {"玉佩", "Jade", Engine.Color(0.36, 0.7, 0.55, 1)},
    {"秘籍", "Manual", Engine.Color(0.62, 0.45, 0.3, 1)},
    {"铜钱", "Coin", Engine.Color(0.78, 0.55, 0.25, 1)},
    {"茶叶", "Tea", Engine.Color(0.45, 0.6, 0.3, 1)},
    {"丝绸", "Silk", Engine.Color(0.8, 0.35, 0.45, 1)},
    {"灵芝", "Lingzhi", Engine.Color(0.68, 0.17, 0.14, 1)},
    {"竹笛", "Flute", Engine.Color(0.7, 0.75, 0.4, 1)},
    {"酒葫芦", "Gourd", Engine.Color(0.9, 0.72, 0.45, 1)},
}

local function Item(index)
    local kind = kKinds[(index * 7) % #kKinds + 1]
    return {chinese = kind[1], english = kind[2], color = kind[3], count = (index * 37) % 99 + 1}
end

-- `hud` holds the bag's panel; `variables` is the screen's variable table; `own` keeps what the bag makes beside
-- its objects.
function Bag.New(hud, bundle, variables, own)
    local view = hud.transform:Find("BagPanel/View")
    local self = setmetatable({
        grid = view:GetComponent(Corvane.GridView),
        content = view:Find("Content"),
        template = bundle:LoadAsset("BagCell.prefab", Engine.GameObject),
        variables = variables,
        spare = {},
        shown = {},     -- The index that each cell shows.
        made = 0,
        open = false,
        own = own,
    }, Bag)
    self.grid.CellCountDel = function() return kItemCount end
    self.grid.GetCellDel = function(index) return self:TakeCell(index) end
    self.grid.RecycleCellDel = function(_, cell) self:KeepCell(cell) end
    variables:FindVariable("items"):SetInteger(kItemCount)
    return self
end

function Bag:TakeCell(index)
    local cell = table.remove(self.spare)
    if not cell then
        cell = Engine.Object.Instantiate(self.template, self.content)
        self.made = self.made + 1
        cell:GetComponent(Engine.Button).onClick:Add(function() self:Pick(self.shown[cell]) end)
    end
    local item = Item(index)
    cell.transform:Find("Swatch"):GetComponent(Engine.RawImage).color = item.color
    cell.transform:Find("Name"):GetComponent(Engine.Text).text = item.chinese .. "\n" .. item.english
    cell.transform:Find("Count"):GetComponent(Engine.Text).text = "×" .. item.count
    cell:SetActive(true)
    self.shown[cell] = index
    return cell
end

function Bag:KeepCell(cell)
    cell:SetActive(false)
    self.shown[cell] = nil
    self.spare[#self.spare + 1] = cell
end

-- Sparks over the picked item, shown inside the bag's view: clipped by it and fading with the bag.
function Bag:Sparkle(cell)
    if not self.sparks then
        local holder = Engine.GameObject("PickedSparks", cell.transform)
        holder.layer = cell.layer
        local rect = holder:AddComponent(Engine.RectTransform)
        rect.anchorMin = Engine.Vector2(0.5, 0.5)
        rect.anchorMax = Engine.Vector2(0.5, 0.5)
        Sparks.New(holder.transform, "Sparks", 24, Engine.Color(1, 0.85, 0.2, 1), self.own)
        self.sparks = holder:AddComponent(UIEffect)
    end
    self.sparks.transform:SetParent(cell.transform, false)
    self.sparks:GetComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(0, 0)
end

function Bag:Pick(index)
    for cell, shown in pairs(self.shown) do
        if shown == index then
            self:Sparkle(cell)
        end
    end
    local item = Item(index)
    self.variables:FindVariable("picked"):SetString(("#%d %s %s ×%d"):format(index + 1, item.chinese, item.english,
        item.count))
end

function Bag:Toggle()
    self.open = not self.open
    self.variables:FindVariable("bagOpen"):SetBoolean(self.open)
    if self.open then
        self.grid:Reload()
    end
end

-- Scrolls so that the item stands at the top of the view.
function Bag:Show(index)
    self.grid:JumpToIndex(index, 0, 0)
end

-- What the grid holds now: the first and last index in sight, and how many cells were ever made.
function Bag:InSight()
    return self.grid.ActiveCellsStartIndex, self.grid.ActiveCellsEndIndex, self.made
end

return Bag
