/*
 * Walks a tree depth first and appends draw commands from the boxes and transforms the last layout
 * pass stored, so layout has to run first. The catalogue is refreshed once before the walk, which
 * the sprite look-ups rely on. Whether an element counts as enabled is passed down the recursion.
 */
#include "engine/ui/ui_painter.h"

#include <cassert>
#include <cmath>

#include "engine/render/asset_catalog.h"
#include "engine/ui/visual_element.h"

namespace engine::ui {
namespace {
Color Faded(Color c, float tint) {
    c.a *= tint;
    return c;
}

// The catalogue's entry for a background image. Paint() has refreshed the catalogue, so an image
// seen before is found without noticing the content folder again (an environment look-up per element).
const SpriteAsset* BackgroundSprite(std::string_view id) {
    const SpriteAsset* sprite = nullptr;
    // An id not looked up before takes the full look-up; the assert below checks that the short
    // way gives the same entry.
    if (!AssetCatalog::LookedUp(id, sprite)) return AssetCatalog::Sprite(id);
    assert(sprite == AssetCatalog::Sprite(id));
    return sprite;
}
}  // namespace

void UIPainter::Paint(const VisualElement& root, DrawList& list) {
    AssetCatalog::Refresh();  // once per tree: a changed content folder is seen before any element
    PaintElement(root, list, true);
}

void UIPainter::PaintElement(const VisualElement& e, DrawList& list, bool parent_enabled) {
    const Style& s = e.style();
    if (s.display == Display::None || s.visibility == Visibility::Hidden) return;
    const bool enabled = parent_enabled && e.enabledSelf();
    // The tint is not multiplied down the tree: with disabledOpacity 0.5 on both, a disabled child
    // in a disabled parent is drawn at 0.5, not 0.25.
    const DrawContext ctx{e.world_transform_, enabled ? 1.0f : s.disabledOpacity};
    const Rect box = e.world_bound_;

    if (s.backgroundColor.a > 0) {
        DrawCommand& cmd = list.commands.emplace_back();
        cmd.kind = DrawCommand::Kind::Rect;
        cmd.dst = box;
        cmd.color = Faded(s.backgroundColor, ctx.tint);
    }
    const std::string& image =
        !enabled && !s.disabledBackgroundImage.empty() ? s.disabledBackgroundImage : s.backgroundImage;
    if (!image.empty()) {
        DrawCommand& cmd = list.commands.emplace_back();
        cmd.kind = DrawCommand::Kind::Sprite;
        cmd.dst = box;
        cmd.sprite = image;
        cmd.color = Faded(s.backgroundImageTint, ctx.tint);
        // The style's slice borders, else the sprite's own from the catalogue.
        const float* slice = s.backgroundSlice;
        // One positive side is enough for the style to replace all four of the sprite's borders:
        // {4, 0, 0, 0} is used as it stands.
        const bool styled = slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0;
        if (!styled)
            if (const SpriteAsset* sprite = BackgroundSprite(image);
                sprite && sprite->has_slice)
                slice = sprite->slice;
        if (slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0) list.SetSlice(cmd, slice);
    }
    const Sides<float>& b = s.borderWidth;
    if (b.top > 0 || b.right > 0 || b.bottom > 0 || b.left > 0) {
        BorderData border;
        // The box already includes the transform but the style's widths do not, so they are scaled
        // here: 2 at scale 0.75 becomes 1.5. A mirroring negative scale must not make them
        // negative.
        const float sx = std::abs(ctx.transform.sx), sy = std::abs(ctx.transform.sy);
        border.widths[0] = b.top * sy;
        border.widths[1] = b.right * sx;
        border.widths[2] = b.bottom * sy;
        border.widths[3] = b.left * sx;
        border.colors[0] = Faded(s.borderColor.top, ctx.tint);
        border.colors[1] = Faded(s.borderColor.right, ctx.tint);
        border.colors[2] = Faded(s.borderColor.bottom, ctx.tint);
        border.colors[3] = Faded(s.borderColor.left, ctx.tint);
        list.AddBorder(border).dst = box;
    }
    e.DrawContent(list, ctx);
    // Children come after the element's own content and in order, so later siblings cover earlier
    // ones.
    for (size_t i = 0; i < e.childCount(); ++i) PaintElement(*e.ElementAt(i), list, enabled);
}

}  // namespace engine::ui
