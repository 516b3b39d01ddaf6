/*
 * Estimates the size of a line of text for the layout, and adds the text to the draw list, placed
 * inside the element's borders and padding.
 */
#include "engine/ui/text_element.h"

namespace engine::ui {
namespace {
// Characters, not bytes: the estimate should not double for accented letters.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts a two-byte letter
    // once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

Vec2 TextElement::MeasureContent() const {
    // `0/1` at font size 16 gives 3 * 16 * 0.55 = 26.4 wide and 20 high.
    return {static_cast<float>(CodePoints(text)) * style().fontSize * kCharWidthPerFontSize,
            style().fontSize * kLineHeightPerFontSize};
}

void TextElement::DrawContent(DrawList& list, const DrawContext& ctx) const {
    if (text.empty()) return;
    const Rect& box = layout();
    const Sides<float>& b = style().borderWidth;
    const Sides<float>& p = style().padding;
    const Rect content{box.x + b.left + p.left, box.y + b.top + p.top,
                       std::max(0.0f, box.w - b.left - b.right - p.left - p.right),
                       std::max(0.0f, box.h - b.top - b.bottom - p.top - p.bottom)};
    // A mirroring transform has a negative sy; the font size must not turn negative with it.
    const float font_size = style().fontSize * std::abs(ctx.transform.sy);
    const int align = style().textAlign == TextAlign::Left ? -1 : style().textAlign == TextAlign::Right ? 1 : 0;
    DrawCommand& cmd = list.AddText(text, font_size, align, style().shrinkTextToFit);
    cmd.dst = ctx.transform.Apply(content);
    cmd.color = style().color;
    cmd.color.a *= ctx.tint;
}

}  // namespace engine::ui
