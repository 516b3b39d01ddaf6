#pragma once
// UIDocument: a component that owns one element tree, built from a document file under content/ui/.
// While the component is enabled on an active object its tree is on screen and takes input; disabled
// (or with its object inactive) the tree is hidden and disconnected from input, but kept, so that
// references into it stay good and it comes back as it was.
//
// Copying the object gives the copy its own tree, built afresh from the same file (each zombie gets its
// own health-bar document); changes made in code to the original's tree are not carried over.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/visual_element.h"

namespace engine::ui {

class UIAsset;

class UIDocument : public Component {
  public:
    std::string source;      // file under content/ui/, e.g. "hud.xml"; empty: an empty tree for code to fill
    float sortingOrder = 0;  // higher documents draw over lower ones and get presses first
    // The tree keeps out of the screen's safe-area insets (a HUD); false: it covers the whole view
    // (a shade, a loading picture).
    bool safeArea = false;

    UIDocument() = default;
    UIDocument(const UIDocument& other);

    void Fields(FieldVisitor& v) override {
        v.Field("source", source);
        v.Field("sortingOrder", sortingOrder);
        v.Field("safeArea", safeArea);
    }
    void Awake() override { rootVisualElement(); }

    // The root of the tree (built on first use, also on a template or a disabled document). It fills
    // the screen; the document's elements are its children.
    VisualElement* rootVisualElement();
    // Rebuilds the tree from another file; references into the old tree go stale.
    void Reload(std::string file);
    // Rebuilds the tree from a parsed document (code and tests that make documents from text).
    void LoadAsset(const UIAsset& asset);
    // Whether the tree is on screen: the component enabled and its object active.
    bool isShown() const { return isActiveAndEnabled(); }
    // Shows the tree in layout `name` ("" the default; layout_variants.h); nothing if it shows it already.
    void UseLayout(std::string_view name);
    const std::string& layout() const { return layout_; }

  private:
    void Build();
    void NewRoot();
    std::shared_ptr<VisualElement> root_;
    std::string layout_;  // the layout the tree shows
};

}  // namespace engine::ui
