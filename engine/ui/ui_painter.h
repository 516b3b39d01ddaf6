#pragma once
// Turns a laid-out element tree into draw commands, parents before children (painter's order): for
// each shown element its background colour, its background image (nine-sliced when the sprite has
// slice borders), its border, then its own content (text). Hidden or undisplayed elements draw
// nothing, nor does anything inside them; disabled ones are drawn at half opacity.
#include "engine/core/draw_list.h"

namespace engine::ui {

class VisualElement;

class UIPainter {
  public:
    static void Paint(const VisualElement& root, DrawList& list);

  private:
    static void PaintElement(const VisualElement& e, DrawList& list, bool parent_enabled);
};

}  // namespace engine::ui
