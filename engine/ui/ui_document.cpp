/*
 * Builds the element tree on first request and starts a fresh root for each reload, so the layout
 * name always belongs to the current tree.
 */
#include "engine/ui/ui_document.h"

#include "engine/ui/layout_variants.h"
#include "engine/ui/ui_asset.h"

namespace engine::ui {

// The tree and its layout name are left out, so the copy starts without a root and builds one when
// first asked.
UIDocument::UIDocument(const UIDocument& other)
    : Component(other), source(other.source), sortingOrder(other.sortingOrder), safeArea(other.safeArea) {}

VisualElement* UIDocument::rootVisualElement() {
    if (!root_) Build();
    return root_.get();
}

void UIDocument::Reload(std::string file) {
    source = std::move(file);
    Build();
}

void UIDocument::LoadAsset(const UIAsset& asset) {
    NewRoot();
    root_->name = asset.source();
    asset.CloneTree(*root_);
}

void UIDocument::UseLayout(std::string_view name) {
    if (name == layout_) return;
    SwitchLayout(*rootVisualElement(), layout_, name);
    layout_ = std::string(name);
}

void UIDocument::NewRoot() {
    layout_.clear();  // a new tree is built in the default layout
    root_ = std::make_shared<VisualElement>();
    root_->SetTypeName("TemplateContainer");
}

void UIDocument::Build() {
    NewRoot();
    root_->name = source;
    // The root already exists here, so an empty source or failed load leaves a childless tree, not
    // a null one.
    if (source.empty()) return;
    if (auto asset = UIAsset::Load(source)) asset->CloneTree(*root_);
}

}  // namespace engine::ui
