/*
 * Gives a graphic a clipped copy of its material, shared through one service among all modifiers
 * whose graphics have the same source. Each modifier holds at most one use: GetModifiedMaterial
 * takes it and Release returns it. Enabling and disabling mark the graphic's material dirty so
 * that it is fetched again.
 */
#include "ui/widgets/masks/UIClipModifier.h"

#include <algorithm>
#include <vector>

#include "engine/base/Service.h"
#include "engine/object/Asset.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/Graphic.h"

namespace Corvane {
namespace {

constexpr std::string_view kClipKeyword = "ENABLE_UI_CLIP";

/// The clipped copy of each source material, with its users.
struct ClippedCopies {
    struct Entry {
        Engine::Ref<Engine::Material> source;
        Engine::Ref<Engine::Material> copy;
        int users = 0;
    };

    // Finds or makes the copy for a source and adds one user. Two modifiers on one material share
    // a single entry with users at 2; the first Remove lowers it to 1, and the second destroys the
    // copy and erases the entry.
    Engine::Ref<Engine::Material> Add(const Engine::Ref<Engine::Material>& base) {
        // Copies of sources that went are destroyed with them.
        std::erase_if(entries, [](Entry& entry) {
            if (entry.source) {
                return false;
            }
            if (entry.copy) {
                Engine::Destroy(entry.copy);
            }
            return true;
        });
        for (Entry& entry : entries) {
            if (entry.source == base && entry.copy) {
                ++entry.users;
                return entry.copy;
            }
        }
        Engine::Ref<Engine::Material> made = Engine::Create<Engine::Material>(base);
        made->SetName(base->Name() + " (clipped)");
        made->EnableKeyword(std::string(kClipKeyword));
        entries.push_back({base, made, 1});
        return made;
    }

    void Remove(const Engine::Ref<Engine::Material>& copy) {
        const auto found =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.copy == copy; });
        // A copy that is not found was already dropped by the pruning in Add, so there is nothing
        // left to count down.
        if (found == entries.end() || --found->users > 0) {
            return;
        }
        if (found->copy) {
            Engine::Destroy(found->copy);
        }
        entries.erase(found);
    }

    std::vector<Entry> entries;
};

}  // namespace

void UIClipModifier::Describe(Engine::TypeBuilder<UIClipModifier>& type) {
    type.Named("Corvane.UIClipModifier").Base<Engine::Component>();
}

// Does not create the service just to count. Entries whose source has gone are included until the
// next Add prunes them.
size_t UIClipModifier::SharedCopies() {
    const auto* copies = Engine::ExistingService<ClippedCopies>();
    return copies ? copies->entries.size() : 0;
}

Engine::Ref<Engine::Material> UIClipModifier::GetModifiedMaterial(const Engine::Ref<Engine::Material>& base) {
    if (!base) {
        Release();
        return base;
    }
    // The graphic may ask repeatedly for the same source. Answering from the held copy keeps this
    // modifier at one use; calling Add each time would raise the count with no matching Remove.
    if (base == source && copy) {
        return copy;
    }
    // Release clears source and copy, so the new values are stored only after it has returned the
    // old use.
    Engine::Ref<Engine::Material> made = Engine::Service<ClippedCopies>().Add(base);
    Release();
    source = base;
    copy = made;
    return copy;
}

void UIClipModifier::Release() {
    if (copy) {
        Engine::Service<ClippedCopies>().Remove(copy);
    }
    source = nullptr;
    copy = nullptr;
}

void UIClipModifier::Refresh() {
    if (const Engine::Ref<Engine::Graphic> graphic = GetGameObject().GetComponent<Engine::Graphic>()) {
        graphic->SetMaterialDirty();
    }
}

void UIClipModifier::OnEnable() {
    Refresh();
}

void UIClipModifier::OnDisable() {
    // Refresh comes after Release because the graphic may still be drawing with the copy just
    // given up, which is destroyed if this was its last user.
    Release();
    Refresh();
}

}  // namespace Corvane
