/*
 * Builds and holds the element tree of a document component; each rebuild starts from a fresh
 * root, so a file that fails to load leaves an empty tree, not the old one.
 */
#include "engine/ui/ui_document.h"

#include "engine/ui/ui_asset.h"

namespace engine::ui {

// root_ stays null here, so the copy builds its own tree on first use.
UIDocument::UIDocument(const UIDocument& other)
    : Component(other), source(other.source), sortingOrder(other.sortingOrder) {}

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

void UIDocument::NewRoot() {
    root_ = std::make_shared<VisualElement>();
    root_->SetTypeName("TemplateContainer");
}

void UIDocument::Build() {
    NewRoot();
    root_->name = source;
    if (source.empty()) return;
    if (auto asset = UIAsset::Load(source)) asset->CloneTree(*root_);
}

}  // namespace engine::ui
