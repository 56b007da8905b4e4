#pragma once

// Private to engine/imgui: the library's types appear here.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/base/Event.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture2D.h"
#include "engine/imgui/ImmediateGui.h"

namespace Engine {

/// The immediate-mode library's context and the GUI pass around it, a service: once a frame, after the cameras and
/// the canvases, it feeds the input in, runs the drawers, and draws what they made over the screen. A frame without
/// drawers does nothing. The font atlas holds the sizes and characters that have been asked for.
class ImmediateGuiPass {
public:
    ImmediateGuiPass();
    ~ImmediateGuiPass();
    ImmediateGuiPass(const ImmediateGuiPass&) = delete;
    ImmediateGuiPass& operator=(const ImmediateGuiPass&) = delete;

    void Add(GuiDrawer& drawer);
    void Remove(GuiDrawer& drawer);

    /// Whether the drawers are running, so that controls may be drawn.
    bool Running() const { return running; }

    /// What a Begin call opened, so that its End matches and what a drawer leaves open is closed for it.
    enum class Scope { Window, Area, ScrollView, Horizontal, Vertical };
    void Open(Scope scope);
    /// False, and nothing changes, when the innermost scope is another.
    bool Close(Scope scope);
    /// Closes scopes until `depth` are left.
    void CloseTo(size_t depth);
    size_t Depth() const { return scopes.size(); }

    /// A new id for the next control of this frame.
    int NextId() { return ++lastId; }
    /// In automatic layout: puts the next control beside the one before when the group is horizontal.
    void BeforeLayoutItem();
    bool InHorizontalGroup() const;

    /// The font for a size in units of the GUI. A size or characters that the atlas lacks are added for the next
    /// frame; until then the nearest size serves.
    ImFont* FontFor(int units);
    void NoteText(std::string_view text);
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

    float scale = 1.0f;
    Color color = kWhite;
    float layoutWidth = 0.0f;
    bool wantsPointer = false;

    /// The rectangle that a window was last given back as, and a scroll position likewise: a caller that passes it
    /// back leaves the window where it was dragged.
    std::map<int, Rect> windows;
    std::map<ImGuiID, Vector2> scrolls;

private:
    void Run();
    void FeedInput();
    void BuildAtlas();
    void Draw(const ImDrawData& data);

    struct OpenScope {
        Scope scope;
        int items = 0;  ///< Controls placed in a layout group so far.
    };

    ImGuiContext* context = nullptr;
    std::vector<Ref<GuiDrawer>> drawers;
    std::vector<Ref<GuiDrawer>> walking;
    std::vector<OpenScope> scopes;
    bool running = false;
    int lastId = 0;
    ImGuiID rootId = 0;

    Bytes fontBytes;
    bool fontRead = false;
    std::vector<int> sizes;     ///< Pixel sizes in the atlas, in the order of its fonts.
    std::set<ImWchar> glyphs;   ///< Characters in the atlas.
    std::set<int> wantedSizes;  ///< Pixel sizes asked for.
    std::set<ImWchar> wanted;   ///< Characters asked for that the atlas lacks.
    float atlasScale = 0.0f;    ///< The scale that the atlas was built for.
    ImVector<ImWchar> ranges;   ///< Must outlive the atlas's build.
    Ref<Texture2D> atlas;
    Ref<Material> material;
    Ref<Mesh> mesh;
    std::string clipboard;

    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    std::vector<Vector4> clips;

    Subscription frame;
};

}  // namespace Engine
