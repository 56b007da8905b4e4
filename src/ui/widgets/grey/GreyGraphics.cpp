/*
 * Makes a grey material for a graphic when it is first asked for, and registers the three grey
 * graphic types under their engine base classes.
 */
#include "ui/widgets/grey/GreyGraphics.h"

#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"

namespace Game {

void RectGreyMaterial::Release() {
    if (m_material) {
        Engine::Destroy(Engine::Ref<Engine::Object>(m_material.Get()));
        // Clearing the ref makes a second call do nothing and lets a later Get make a new
        // material.
        m_material = {};
    }
}

Engine::Ref<Engine::Material> RectGreyMaterial::Get() const {
    // Created on first use, so a graphic that never asks for it leaves nothing to destroy.
    if (!m_material) {
        m_material = Engine::Create<Engine::Material>(Engine::Shader::Find("UI/Rect-Grey"));
        m_material->SetName("Rect Grey");
    }
    return m_material;
}

void GreyRectText::Describe(Engine::TypeBuilder<GreyRectText>& type) {
    type.Named("GreyRectText").Base<Engine::TextGraphic>();
}

void RectGreyImage::Describe(Engine::TypeBuilder<RectGreyImage>& type) {
    type.Named("RectGreyImage").Base<Engine::ImageGraphic>();
}

void RectGreyRawImage::Describe(Engine::TypeBuilder<RectGreyRawImage>& type) {
    type.Named("RectGreyRawImage").Base<Engine::RawImage>();
}

}  // namespace Game
