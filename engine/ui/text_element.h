#pragma once
// TextElement: an element that shows one line of text; Label and Button are text elements.
#include <string>

#include "engine/ui/visual_element.h"

namespace engine::ui {

class TextElement : public VisualElement {
  public:
    // Without a set width, layout estimates a line of text as this many font sizes per character.
    static constexpr float kCharWidthPerFontSize = 0.55f;
    static constexpr float kLineHeightPerFontSize = 1.25f;

    std::string text;

    // `text` is a plain field, so every layout pass measures it.
    TextElement() { WatchContentSize(); }

    Vec2 MeasureContent() const override;
    void DrawContent(DrawList& list, const DrawContext& ctx) const override;
};

class Label : public TextElement {
  public:
    Label() { SetTypeName("Label"); }
};

}  // namespace engine::ui
