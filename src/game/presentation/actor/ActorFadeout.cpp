/*
 * Drives two countdowns, one for fading out and one for fading in, by writing an alpha into each
 * item's property block every update. Starting one fade cancels the other: the recorded look is
 * put back and the cancelled fade's callback still runs. Fading out also swaps in the fade
 * materials, while fading in keeps the current ones. OnCreate records the materials and colours
 * that Restore brings back at the end.
 */
#include "game/presentation/actor/ActorFadeout.h"

#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "game/presentation/actor/ActorBlinker.h"

namespace Game {

void ActorFadeout::RenderItem::Describe(Engine::TypeBuilder<RenderItem>& type) {
    type.Named("ActorFadeout.RenderItem");
    type.Constructor<>();
    type.Stored<&RenderItem::renderer>("renderer").Scripted();
    type.Stored<&RenderItem::materal>("materal").Scripted();
    type.Method<static_cast<void (RenderItem::*)(const Engine::Color&)>(&RenderItem::SetColor)>("SetColor");
}

// The block is made on first use and kept, so values set under other ids survive. If the renderer
// is gone, the colour is still stored in the block.
void ActorFadeout::RenderItem::SetColor(int id, const Engine::Color& value) {
    if (!propertyBlock) {
        propertyBlock = std::make_shared<Engine::MaterialPropertyBlock>();
    }
    propertyBlock->sheet.SetVector(id, value.ToVector());
    if (renderer) {
        renderer->SetPropertyBlock(*propertyBlock);
    }
}

// Writes the shared main colour property, whatever property name the component fades.
void ActorFadeout::RenderItem::SetColor(const Engine::Color& value) {
    SetColor(ShaderProperty::MainColor(), value);
}

void ActorFadeout::Describe(Engine::TypeBuilder<ActorFadeout>& type) {
    type.Named("ActorFadeout").Base<Engine::Component>();
    type.Stored<&ActorFadeout::renderList>("renderList");
    type.Stored<&ActorFadeout::colorPropertyName>("colorPropertyName");
    type.Method<&ActorFadeout::SetColorPropertyName>("SetColorPropertyName");
    type.Method<&ActorFadeout::GetListSize>("GetListSize");
    type.Method<&ActorFadeout::Fadeout>("Fadeout");
    type.Method<&ActorFadeout::Fadein>("Fadein");
}

// The colour comes from the fade material, not from the one in use, and is white when that
// material is unset or lacks the property. The original material is the one in place now; a later
// swap by other code is undone by Restore.
void ActorFadeout::OnCreate() {
    colorId = Engine::PropertyId(colorPropertyName);
    for (RenderItem& item : renderList) {
        item.orignalMaterial = item.renderer ? item.renderer->SharedMaterial() : nullptr;
        item.color = item.materal && item.materal->HasProperty(colorId) ? item.materal->GetColor(colorPropertyName)
                                                                        : Engine::Color{1, 1, 1, 1};
    }
}

void ActorFadeout::SetColorPropertyName(std::string name) {
    colorPropertyName = std::move(name);
    colorId = Engine::PropertyId(colorPropertyName);
}

// The slot is emptied before the call, so the callback runs once and may itself store a new one.
void ActorFadeout::CallOnce(std::function<void()>& slot) {
    if (std::function<void()> callback = std::exchange(slot, nullptr)) {
        callback();
    }
}

void ActorFadeout::Fadeout(float time, std::function<void()> callback) {
    fadeout = fadeoutTotal = time;
    fadeoutCallback = std::move(callback);
    if (fadein > 0.0f) {
        // Has to precede the swap below, since Restore puts the original materials back and would
        // undo it.
        Restore();
        fadein = fadeinTotal = -1.0f;
        CallOnce(fadeinCallback);
    }
    for (RenderItem& item : renderList) {
        if (item.renderer && item.materal) {
            item.renderer->SetSharedMaterial(item.materal);
        }
    }
}

void ActorFadeout::Fadein(float time, std::function<void()> callback) {
    fadein = fadeinTotal = time;
    fadeinCallback = std::move(callback);
    if (fadeout > 0.0f) {
        Restore();
        fadeout = fadeoutTotal = -1.0f;
        CallOnce(fadeoutCallback);
    }
    // Hides the items at once instead of leaving them opaque until the next update.
    SetAlphas(0.0f);
}

void ActorFadeout::SetAlphas(float alpha) {
    for (RenderItem& item : renderList) {
        item.SetColor(colorId, {item.color.r, item.color.g, item.color.b, alpha});
    }
}

void ActorFadeout::Restore() {
    for (RenderItem& item : renderList) {
        if (item.renderer && item.orignalMaterial) {
            item.renderer->SetSharedMaterial(item.orignalMaterial);
        }
        item.SetColor(colorId, item.color);
    }
}

// The alpha is written before the time is taken off. A fade out of 1 second at 0.25 per frame
// shows 1, 0.75, 0.5 and 0.25, then the recorded look returns; a fade in shows 0, 0.25, 0.5 and
// 0.75 first.
void ActorFadeout::OnUpdate() {
    const float delta = Engine::Time::DeltaTime();
    if (fadeout > 0.0f) {
        SetAlphas(fadeout / fadeoutTotal);
        fadeout -= delta;
        // A fixed step lands exactly on 0, which ends the fade as well.
        if (fadeout <= 0.0f) {
            // Timers, callback slot and look are all reset before the callback runs, so a new fade
            // started from it is not wiped out here.
            fadeout = fadeoutTotal = -1.0f;
            std::function<void()> callback = std::exchange(fadeoutCallback, nullptr);
            Restore();
            if (callback) {
                callback();
            }
        }
        // A fade in started by the callback waits for the next update.
        return;
    }
    if (fadein > 0.0f) {
        SetAlphas(1.0f - fadein / fadeinTotal);
        fadein -= delta;
        if (fadein <= 0.0f) {
            fadein = fadeinTotal = -1.0f;
            std::function<void()> callback = std::exchange(fadeinCallback, nullptr);
            Restore();
            if (callback) {
                callback();
            }
        }
    }
}

}  // namespace Game
