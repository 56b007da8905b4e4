/*
 * Counts a number up or down in a text by running a tween whose fraction is turned into a whole
 * number. The tween's steps and its completion share one display helper, which skips a text that
 * no longer exists. The completion writes the exact end value before it calls the caller's
 * handler.
 */
#include "ui/widgets/text/TextExtensions.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/text/TextGraphic.h"

namespace Game {
namespace {

/// The value a share of the way from one end to the other, without overflow, never past either end.
int64_t Between(int64_t from, int64_t to, float fraction) {
    // Wide arithmetic, as the distance between two 64-bit ends can need 65 bits.
    const __int128 span = static_cast<__int128>(to) - from;
    const double step = static_cast<double>(span) * static_cast<double>(fraction);
    __int128 moved = std::isfinite(step) ? static_cast<__int128>(step) : 0;
    // From 20 to 10 at 0.25 the span is -10 and the step -2.5, cut to -2, which gives 18. The
    // clamp's bounds swap with the sign of the span.
    moved = span >= 0 ? std::clamp<__int128>(moved, 0, span) : std::clamp<__int128>(moved, span, 0);
    return static_cast<int64_t>(from + moved);
}

}  // namespace

void TextExtensions::Describe(Engine::TypeBuilder<TextExtensions>& type) {
    type.Named("TextExtensions");
    type.Static<&TextExtensions::DoNumberTo>("DoNumberTo");
    type.Extend<Engine::TextGraphic>().Method<&TextExtensions::DoNumberTo>("DoNumberTo");
}

std::shared_ptr<Engine::Tween> TextExtensions::DoNumberTo(const Engine::Ref<Engine::TextGraphic>& text, int64_t from,
                                                          int64_t to, float duration, std::function<void()> complete) {
    const auto show = [text](int64_t value) {
        if (text) {
            text->SetText(fmt::format("{}", value));
        }
    };
    // Written as a negation so that NaN also lands here.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        show(to);
        if (complete) {
            complete();
        }
        // The caller gets a tween here too, already killed.
        auto done = Engine::Tweens::Run([](float) {}, 0.0f);
        done->Kill();
        return done;
    }
    auto tween = Engine::Tweens::Run([show, from, to](float fraction) { show(Between(from, to, fraction)); }, duration);
    tween->OnComplete([show, to, complete = std::move(complete)] {
        show(to);
        if (complete) {
            complete();
        }
    });
    return tween;
}

}  // namespace Game
