#pragma once

#include "engine/graphics/Material.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/text/TextGraphic.h"

namespace Game {

/// A grey material of the shader "UI/Rect-Grey", made once for one graphic and gone with it.
class RectGreyMaterial {
public:
    Engine::Ref<Engine::Material> Get() const;
    /// Destroys the material, when the graphic goes.
    void Release();

private:
    mutable Engine::Ref<Engine::Material> m_material;
};

/// A text drawn grey by default, which a rectangle mask never culls.
class GreyRectText : public Engine::TextGraphic {
public:
    static void Describe(Engine::TypeBuilder<GreyRectText>& type);
    Engine::Ref<Engine::Material> OwnDefaultMaterial() const override { return grey.Get(); }
    void Cull(const Engine::Rect& /*clipRect*/, bool /*validRect*/) override {}

protected:
    void OnDestroy() override {
        Engine::TextGraphic::OnDestroy();
        grey.Release();
    }

private:
    RectGreyMaterial grey;
};

/// An image drawn grey by default, which a rectangle mask never culls.
class RectGreyImage : public Engine::ImageGraphic {
public:
    static void Describe(Engine::TypeBuilder<RectGreyImage>& type);
    Engine::Ref<Engine::Material> OwnDefaultMaterial() const override { return grey.Get(); }
    void Cull(const Engine::Rect& /*clipRect*/, bool /*validRect*/) override {}

protected:
    void OnDestroy() override {
        Engine::ImageGraphic::OnDestroy();
        grey.Release();
    }

private:
    RectGreyMaterial grey;
};

/// A raw image drawn grey by default, which a rectangle mask never culls.
class RectGreyRawImage : public Engine::RawImage {
public:
    static void Describe(Engine::TypeBuilder<RectGreyRawImage>& type);
    Engine::Ref<Engine::Material> OwnDefaultMaterial() const override { return grey.Get(); }
    void Cull(const Engine::Rect& /*clipRect*/, bool /*validRect*/) override {}

protected:
    void OnDestroy() override {
        Engine::RawImage::OnDestroy();
        grey.Release();
    }

private:
    RectGreyMaterial grey;
};

}  // namespace Game
