#pragma once
// The layout pass: a small flexbox. Every element is a box (border-box sizes: width and height include
// padding and border) whose children run along one axis, a column (the default) or a row:
//
// - A child's size along that axis is its set width/height, else the size of its content (text, or
//   its own children). Spare room goes to children with flex-grow, in proportion; missing room is
//   taken from children with flex-shrink (in proportion to flex-shrink times size). Percentages are of the
//   parent's content box.
// - Across the axis a child takes align-self, else the parent's align-items; stretch (the default)
//   fills the parent's content box unless the child has a set size.
// - justify-content places the children along the axis: at the start, centre or end, or with the
//   spare room between or around them. Margins keep siblings apart; padding and border inset children.
// - display: none takes an element out (it gets an empty box); visibility: hidden keeps its place.
// - position: absolute takes a child out of the row or column; left/top/right/bottom place it in the
//   parent's padding box (left and right together give the width, likewise top and bottom).
//
// After the boxes, translations and scales are composed down the tree into each element's worldBound.
//
// Boxes are laid out again only when something they depend on changed since the last pass over the
// same root: the area, or any element's box-related style, content size or children. Otherwise the
// boxes are kept as they are (a new pass would give the same ones) and only the transforms are redone,
// and only down the parts of the tree where a style was written, children changed or a text is (the
// marks the elements keep): a tree with none of these is not walked at all.
#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace engine::ui {

class VisualElement;
struct Affine;

class FlexLayout {
  public:
    // Lays out the tree under `root` in `area` (window pixels): the root fills it unless it has a set size.
    static void Run(VisualElement& root, Rect area);
    // The border-box size an element asks for when nothing stretches it.
    static Vec2 PreferredSize(const VisualElement& e, Vec2 parent_content);

  private:
    static bool RootPlaced(const VisualElement& root, const Rect& area);
    static bool CheckedTransforms(VisualElement& e, const Affine& parent, bool parent_moved, uint64_t pass);
    static bool TransformInputsUnchanged(const VisualElement& e);
    static bool InputsUnchanged(const VisualElement& e);
    // Whether every element the last pass laid out under `e` still holds what that pass read (checks
    // that a tree with no mark may be skipped).
    static bool LaidOutAsItHolds(const VisualElement& e, bool root);
    static void ReadInputs(const VisualElement& e, std::array<uint32_t, 35>& out);
    static void Stamp(VisualElement& e, uint64_t pass);
    static void LayoutChildren(VisualElement& e);
    static void PlaceAbsolute(VisualElement& child, const Rect& padding_box);
    static void UpdateTransforms(VisualElement& e, const Affine& parent);
    // The same for a tree whose boxes are the last pass's: only where a transform's inputs changed.
    static void RefreshTransforms(VisualElement& e, const Affine& parent, bool parent_moved);
    static void SetTransform(VisualElement& e, const Affine& parent);
};

}  // namespace engine::ui
