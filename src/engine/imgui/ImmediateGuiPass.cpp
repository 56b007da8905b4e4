/*
 * Turns the drawers' GUI calls into triangles on the screen, once a frame. Run rebuilds the font
 * atlas when sizes, characters or the scale have changed, feeds the input, runs the drawers inside
 * one full-screen root window, and passes the library's draw data to Draw. What a frame asks for
 * beyond the atlas gathers in `wanted` and `wantedSizes`, since the fonts may not change between
 * NewFrame and Render. The scope stack pairs what was opened with its End call. Layout and input
 * are in units, the mesh in pixels, with `scale` between them.
 */
#include "engine/imgui/ImmediateGuiPass.h"

#include <algorithm>
#include <cmath>

#include <imgui_freetype.h>
#include <imgui_internal.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/canvas/CanvasDrawing.h"
#include "engine/ui/text/Font.h"

namespace Engine {
namespace {

constexpr const char* kShaderName = "Wex/UIDefault";
constexpr float kZTestAlways = 8.0f;
constexpr float kDepthRange = 10000.0f;
/// Beyond these the atlas stops growing, and further characters show the fallback glyph.
constexpr size_t kMaxGlyphs = 12000;
constexpr size_t kMaxSizes = 12;
// For the root window that covers the screen: no background, so the scene shows through, and no
// raising on focus, so that a click on it does not put it over the drawers' own windows.
constexpr ImGuiWindowFlags kRootFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse;

struct KeyLink {
    ImGuiKey key;
    KeyCode code;
};

// Each code's number is an index into the library's KeysDown, so it must lie inside that array.
// The constructor enters the pairs in KeyMap, and FeedInput writes the same slots.
constexpr KeyLink kKeys[] = {
    {ImGuiKey_Tab, KeyCode::Tab},
    {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow},
    {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow},
    {ImGuiKey_PageUp, KeyCode::PageUp},
    {ImGuiKey_PageDown, KeyCode::PageDown},
    {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},
    {ImGuiKey_Insert, KeyCode::Insert},
    {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},
    {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},
    {ImGuiKey_KeyPadEnter, KeyCode::KeypadEnter},
    {ImGuiKey_A, KeyCode::A},
    {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},
    {ImGuiKey_X, KeyCode::X},
    {ImGuiKey_Y, KeyCode::Y},
    {ImGuiKey_Z, KeyCode::Z},
};

constexpr KeyCode kModifiers[] = {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftShift,
                                  KeyCode::RightShift,  KeyCode::LeftAlt,      KeyCode::RightAlt,
                                  KeyCode::LeftCommand, KeyCode::RightCommand};

bool Held(KeyCode a, KeyCode b) {
    return Input::GetKey(a) || Input::GetKey(b);
}

}  // namespace

ImmediateGuiPass::ImmediateGuiPass() {
    // The canvases' overlays draw first in the same phase, so the GUI lies over them.
    Service<CanvasDrawing>();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The library keeps no files of its own.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // Draws honour each command's vertex offset, so a list may hold more than 16-bit indices reach.
    io.BackendFlags = ImGuiBackendFlags_RendererHasVtxOffset;
    io.UserData = this;
    // The library reads the returned pointer after this call, so the text is kept in the pass
    // until the next read of the clipboard.
    io.GetClipboardTextFn = [](void* self) -> const char* {
        auto& pass = *static_cast<ImmediateGuiPass*>(self);
        pass.clipboard = Service<Window>().Clipboard();
        return pass.clipboard.c_str();
    };
    io.SetClipboardTextFn = [](void*, const char* text) { Service<Window>().SetClipboard(text ? text : ""); };
    io.ClipboardUserData = this;
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    for (const KeyLink& link : kKeys) {
        io.KeyMap[link.key] = static_cast<int>(link.code);
    }
    ImGui::StyleColorsDark();
    for (ImWchar c = 0x20; c < 0x7F; ++c) {
        glyphs.insert(c);
    }
    glyphs.insert(0xFFFD);
    frame = Runtime::On(FramePhase::Render).Add([this] { Run(); });
}

ImmediateGuiPass::~ImmediateGuiPass() {
    ImGui::DestroyContext(context);
}

void ImmediateGuiPass::Add(GuiDrawer& drawer) {
    if (std::none_of(drawers.begin(), drawers.end(),
                     [&](const Ref<GuiDrawer>& each) { return each.Get() == &drawer; })) {
        drawers.emplace_back(&drawer);
    }
}

void ImmediateGuiPass::Remove(GuiDrawer& drawer) {
    // References whose drawer is gone are dropped on the way. Run walks a copy, so a drawer may be
    // removed during the pass.
    std::erase_if(drawers, [&](const Ref<GuiDrawer>& each) { return !each || each.Get() == &drawer; });
}

void ImmediateGuiPass::Open(Scope scope) {
    scopes.push_back({scope, 0});
}

// Scopes close from the inside out: with a Window open and a Horizontal in it,
// Close(Scope::Window) gives false until the Horizontal is closed. This keeps the library's Begin
// and End calls balanced.
bool ImmediateGuiPass::Close(Scope scope) {
    if (scopes.empty() || scopes.back().scope != scope) {
        return false;
    }
    scopes.pop_back();
    switch (scope) {
        case Scope::Window:
            ImGui::End();
            break;
        case Scope::Area:
        case Scope::ScrollView:
            ImGui::EndChild();
            break;
        case Scope::Horizontal:
        case Scope::Vertical:
            ImGui::EndGroup();
            break;
    }
    return true;
}

void ImmediateGuiPass::CloseTo(size_t depth) {
    while (scopes.size() > depth) {
        Close(scopes.back().scope);
    }
}

void ImmediateGuiPass::BeforeLayoutItem() {
    if (scopes.empty()) {
        return;
    }
    OpenScope& group = scopes.back();
    // Of three controls in a horizontal group, the second and third get SameLine. The first must
    // not, or it would join the line of whatever came before the group.
    if (group.scope == Scope::Horizontal && group.items > 0) {
        ImGui::SameLine();
    }
    ++group.items;
}

bool ImmediateGuiPass::InHorizontalGroup() const {
    return !scopes.empty() && scopes.back().scope == Scope::Horizontal;
}

ImFont* ImmediateGuiPass::FontFor(int units) {
    // Clamped before scaling: 0 becomes 16 and 200 becomes 96. At a scale of 1.5, 16 units are 24
    // pixels.
    const int size = std::clamp(units > 0 ? units : ImmediateGui::kDefaultFontSize, 1, ImmediateGui::kMaxFontSize);
    const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    if (fonts.Fonts.empty()) {
        wantedSizes.insert(pixels);
        return nullptr;
    }
    size_t nearest = 0;
    // Font i was built at sizes[i], so one index serves both. With 16 and then 32 in the atlas and
    // 24 asked for, both are 8 away and the earlier, 16, is given.
    for (size_t i = 0; i < sizes.size() && i < static_cast<size_t>(fonts.Fonts.Size); ++i) {
        if (sizes[i] == pixels) {
            return fonts.Fonts[static_cast<int>(i)];
        }
        if (std::abs(sizes[i] - pixels) < std::abs(sizes[nearest] - pixels)) {
            nearest = i;
        }
    }
    if (wantedSizes.size() < kMaxSizes) {
        wantedSizes.insert(pixels);
    }
    return fonts.Fonts[static_cast<int>(nearest)];
}

void ImmediateGuiPass::NoteText(std::string_view text) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        unsigned int character = 0;
        const int length = ImTextCharFromUtf8(&character, at, end);
        at += std::max(length, 1);
        // The limit counts the atlas and the wishes together. A character that the font lacks
        // still enters `glyphs` at the build, so it costs one rebuild and not one a frame.
        if (character >= 0x20 && character <= IM_UNICODE_CODEPOINT_MAX && !glyphs.contains(ImWchar(character)) &&
            glyphs.size() + wanted.size() < kMaxGlyphs) {
            wanted.insert(static_cast<ImWchar>(character));
        }
    }
}

// Rebuilds the atlas from nothing: merges what was asked for, makes one font per pixel size, and
// uploads the image. The old fonts are destroyed, so it must run before NewFrame, and ImFont
// pointers from earlier must not be used after it.
void ImmediateGuiPass::BuildAtlas() {
    if (!fontRead) {
        // Set before the read, so that a font that cannot be read is tried and reported once, not
        // at each build.
        fontRead = true;
        const std::string path = Font::DefaultPath();
        try {
            fontBytes = Files::ReadBytes(path);
        } catch (const Error& error) {
            Log::Warning("The GUI draws with its built-in font: {}", error.what());
        }
    }
    glyphs.insert(wanted.begin(), wanted.end());
    wanted.clear();
    // Sizes in pixels belong to one scale; after a change, those asked for again come back.
    if (atlasScale != scale) {
        sizes.clear();
        atlasScale = scale;
    }
    for (const int size : wantedSizes) {
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
            sizes.push_back(size);
        }
    }
    wantedSizes.clear();
    // The fallback below reads sizes[0], so one size is needed. At a scale of 2 the default
    // becomes 32 pixels.
    if (sizes.empty()) {
        sizes.push_back(std::max(1, static_cast<int>(std::lround(ImmediateGui::kDefaultFontSize * scale))));
    }
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    fonts.Clear();
    ImFontGlyphRangesBuilder builder;
    for (const ImWchar character : glyphs) {
        builder.AddChar(character);
    }
    // BuildRanges appends a list closed by a zero, so an old list left in front would be read in
    // place of the new one.
    ranges.clear();
    builder.BuildRanges(&ranges);
    for (const int size : sizes) {
        ImFontConfig config;
        // One buffer serves every size and later builds too; an atlas that owned it would free it
        // in Clear.
        config.FontDataOwnedByAtlas = false;
        config.SizePixels = static_cast<float>(size);
        if (fontBytes.empty()) {
            fonts.AddFontDefault(&config);
        } else {
            fonts.AddFontFromMemoryTTF(fontBytes.data(), static_cast<int>(fontBytes.size()), config.SizePixels, &config,
                                       ranges.Data);
        }
    }
    if (!fonts.Build()) {
        Log::Error("The GUI's font atlas could not be built; it falls back to the built-in font");
        // The fonts go before the bytes they point into. With no bytes left, later builds take the
        // built-in font as well, and `sizes` is cut to match the single font added.
        fonts.Clear();
        fontBytes.clear();
        sizes.resize(1);
        ImFontConfig config;
        config.SizePixels = static_cast<float>(sizes[0]);
        fonts.AddFontDefault(&config);
        fonts.Build();
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!atlas) {
        atlas = Create<Texture2D>(std::max(width, 1), std::max(height, 1), TextureFormat::RGBA32, false);
        atlas->SetName("GUI font atlas");
    } else {
        atlas->Reinitialize(std::max(width, 1), std::max(height, 1), TextureFormat::RGBA32, false);
    }
    if (pixels && width > 0 && height > 0) {
        atlas->LoadRawData({pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4});
        atlas->Apply(false, false);
    }
    fonts.SetTexID(atlas.Get());
    // Glyphs are made at the size in pixels, and drawn at the size in units.
    for (ImFont* font : fonts.Fonts) {
        // At a scale of 2, a 16-unit font is made at 32 pixels and laid out at 16 units; Draw
        // doubles that, so the glyphs appear at the size they were made.
        font->Scale = 1.0f / scale;
    }
    if (material) {
        material->SetMainTexture(Ref<Texture>(atlas.Get()));
    }
}

void ImmediateGuiPass::FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 screen(Screen::Size());
    io.DisplaySize = {std::max(screen.x, 1.0f) / scale, std::max(screen.y, 1.0f) / scale};
    io.DisplayFramebufferScale = {scale, scale};
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    // The screen counts from the bottom left in pixels, the GUI from the top left in units.
    const auto toGui = [&](Vector2 pixel) { return ImVec2(pixel.x / scale, (screen.y - pixel.y) / scale); };
    // With a height of 1080 and a scale of 2, pixel (200, 1000) is at (100, 40) in the GUI.
    io.MousePos = toGui(Input::MousePosition());
    io.MouseDown[0] = Input::GetMouseButton(MouseButton::Left);
    io.MouseDown[1] = Input::GetMouseButton(MouseButton::Right);
    io.MouseDown[2] = Input::GetMouseButton(MouseButton::Middle);
    // The first touch takes the place of the mouse and its left button. When it ends, its position
    // is still given with the button up, so the release falls on the control under the finger.
    if (!Input::Touches().empty()) {
        const Touch& touch = Input::Touches().front();
        io.MousePos = toGui(touch.position);
        io.MouseDown[0] = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
    const Vector2 wheel = Input::MouseScrollDelta();
    io.MouseWheel = std::isfinite(wheel.y) ? wheel.y : 0.0f;
    io.MouseWheelH = std::isfinite(wheel.x) ? wheel.x : 0.0f;
    for (const KeyLink& link : kKeys) {
        io.KeysDown[static_cast<int>(link.code)] = Input::GetKey(link.code);
    }
    for (const KeyCode code : kModifiers) {
        io.KeysDown[static_cast<int>(code)] = Input::GetKey(code);
    }
    io.KeyCtrl = Held(KeyCode::LeftControl, KeyCode::RightControl);
    io.KeyShift = Held(KeyCode::LeftShift, KeyCode::RightShift);
    io.KeyAlt = Held(KeyCode::LeftAlt, KeyCode::RightAlt);
    io.KeySuper = Held(KeyCode::LeftCommand, KeyCode::RightCommand);
    if (!Input::TypedText().empty()) {
        io.AddInputCharactersUTF8(Input::TypedText().c_str());
    }
}

void ImmediateGuiPass::Run() {
    std::erase_if(drawers, [](const Ref<GuiDrawer>& each) { return !each; });
    if (drawers.empty()) {
        wantsPointer = false;
        return;
    }
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    if (io.Fonts->Fonts.empty() || !wanted.empty() || !wantedSizes.empty() || atlasScale != scale) {
        BuildAtlas();
    }
    io.FontDefault = FontFor(0);
    FeedInput();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Without padding or border, the root's content starts at the screen's corner. Both are popped
    // straight after Begin, so the drawers' windows keep their own.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##screen", nullptr, kRootFlags);
    ImGui::PopStyleVar(2);
    rootId = ImGui::GetCurrentWindow()->ID;
    running = true;
    // Ids from NextId start at 1 in each frame. The library knows a control again by its id, so
    // the same controls in the same order keep their state, and an extra one shifts the ids after
    // it.
    lastId = 0;
    // A copy, since OnGui may enable or disable drawers and so change `drawers`. One added now
    // first runs in the next frame.
    walking = drawers;
    for (const Ref<GuiDrawer>& drawer : walking) {
        if (!drawer || !drawer->IsActiveAndEnabled()) {
            continue;
        }
        color = kWhite;
        layoutWidth = 0.0f;
        try {
            drawer->OnGui();
        } catch (const std::exception& error) {
            Log::Error("{}.OnGui: {}", drawer->Name(), error.what());
        }
        // What a drawer left open, or opened before it failed, is closed for it.
        CloseTo(0);
    }
    running = false;
    const ImGuiContext& state = *GImGui;
    // An active item counts even when the pointer has left it, as in dragging a slider. The root
    // window covers the screen and is left out, or this would be true everywhere.
    wantsPointer = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive() ||
                   (state.HoveredWindow && state.HoveredWindow->RootWindow->ID != rootId);
    ImGui::End();
    ImGui::Render();
    if (const ImDrawData* data = ImGui::GetDrawData()) {
        Draw(*data);
    }
}

// Joins the library's lists into one mesh with a submesh for each command, because each command
// has a clip rectangle of its own. Positions and clips are turned over to count from the bottom
// left.
void ImmediateGuiPass::Draw(const ImDrawData& data) {
    if (data.TotalVtxCount == 0 || !atlas) {
        return;
    }
    if (!material) {
        material = Create<Material>(Shader::Find(kShaderName));
        material->SetName("GUI material");
        material->SetMainTexture(Ref<Texture>(atlas.Get()));
        material->EnableKeyword("UI_CLIP_RECT");
        material->SetFloat("_ZTest", kZTestAlways);
        mesh = Create<Mesh>();
        mesh->SetName("GUI");
    }
    const float height = static_cast<float>(Screen::Height());
    positions.clear();
    colors.clear();
    uvs.clear();
    clips.clear();
    for (int list = 0; list < data.CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer) {
            positions.emplace_back(vertex.pos.x * scale, height - vertex.pos.y * scale, 0.0f);
            // Red is in the lowest byte: 0x80FF0000 gives red 0, green 0, blue 255 and alpha 128.
            const ImU32 packed = vertex.col;
            colors.push_back({static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                              static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)});
            uvs.emplace_back(vertex.uv.x, vertex.uv.y);
        }
    }
    Mesh& target = *mesh;
    target.Clear();
    target.SetIndexFormat(positions.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16);
    target.SetVertices(positions);
    target.SetColors32(colors);
    target.SetUVs(0, uvs);
    int commands = 0;
    for (int list = 0; list < data.CmdListsCount; ++list) {
        commands += data.CmdLists[list]->CmdBuffer.Size;
    }
    target.SetSubMeshCount(std::max(commands, 1));
    int subMesh = 0;
    int vertexBase = 0;
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImDrawList& drawList = *data.CmdLists[list];
        for (const ImDrawCmd& command : drawList.CmdBuffer) {
            indices.clear();
            for (unsigned int i = 0; i < command.ElemCount; ++i) {
                // Indices restart in each list: if the first list has 400 vertices, index 5 of the
                // second, with a VtxOffset of 0, is vertex 405.
                indices.push_back(vertexBase + static_cast<int>(command.VtxOffset) +
                                  static_cast<int>(drawList.IdxBuffer[static_cast<int>(command.IdxOffset + i)]));
            }
            // A command without elements still gets its empty submesh, which keeps submesh i and
            // clips[i] together.
            target.SetTriangles(indices, subMesh++, false);
            const ImVec4& clip = command.ClipRect;
            // Top and bottom change places: at a height of 1080 and a scale of 1, (0, 100, 300,
            // 200) becomes (0, 880, 300, 980).
            clips.emplace_back(clip.x * scale, height - clip.w * scale, clip.z * scale, height - clip.y * scale);
        }
        vertexBase += drawList.VtxBuffer.Size;
    }
    const Vector2 screen(Screen::Size());
    Graphics::SetRenderTarget(nullptr);
    const Matrix4x4 view = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    Graphics::SetViewProjection(view, glm::ortho(0.0f, screen.x, 0.0f, screen.y, -kDepthRange, kDepthRange));
    // The order is the library's, back to front. The clip is set before each draw, as they all
    // share one material.
    for (int i = 0; i < subMesh; ++i) {
        material->SetVector("_ClipRect", clips[static_cast<size_t>(i)]);
        Graphics::DrawMeshNow(target, Matrix4x4(1.0f), material.Get(), 0, i);
    }
}

}  // namespace Engine
