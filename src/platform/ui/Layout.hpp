// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/RectTransform.hpp"

// Automatic placement of a rectangle's children. A layout group arranges its active children
// (those with a RectTransform and no LayoutElement that ignores layout) every LateUpdate, or
// at once with Rebuild. Children are anchored to the group's upper-left corner, so their own
// pivots are respected. Sizes are canvas units.
namespace Platform::UI {

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Where the block of children sits when it does not fill the group.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Sizes a child asks of a layout group (negative: not set).
class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }
    float PreferredWidth() const { return _preferredWidth; }
    void SetPreferredWidth(float width) { _preferredWidth = width; }
    float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredHeight(float height) { _preferredHeight = height; }
    float FlexibleWidth() const { return _flexibleWidth; }
    void SetFlexibleWidth(float weight) { _flexibleWidth = weight; }
    // The least size the element asks for (negative: not set).
    float MinWidth() const { return _minWidth; }
    void SetMinWidth(float width) { _minWidth = width; }
    float MinHeight() const { return _minHeight; }
    void SetMinHeight(float height) { _minHeight = height; }

private:
    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
};

class LayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) { _padding = padding; }
    ChildAlignment Alignment() const { return _alignment; }
    void SetAlignment(ChildAlignment alignment) { _alignment = alignment; }

    // Places the children now.
    virtual void Rebuild() = 0;

protected:
    void LateUpdate() override { Rebuild(); }
    // Whether the child takes part.
    static bool InLayout(Transform& child);
    // Places a child's rectangle at (x, y) from the group's upper-left corner (y downwards),
    // with that size.
    static void Place(RectTransform& child, float x, float y, float width, float height);
    // Fractions of the free space left of / above the block, for the alignment.
    float AlignX() const;
    float AlignY() const;

private:
    Padding _padding;
    ChildAlignment _alignment = ChildAlignment::UpperLeft;
};

// Children side by side from left to right with a spacing. Each child is as wide as its
// LayoutElement's preferred width (else its current width); with force-expand the free width
// goes to the children (by flexible weight when set, else equally). With control-height
// children are as tall as the group minus the padding, else they keep their height and are
// aligned vertically.
class HorizontalLayout : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    void SetChildForceExpandWidth(bool expand) { _expandWidth = expand; }
    void SetChildControlHeight(bool control) { _controlHeight = control; }

    void Rebuild() override;

private:
    float _spacing = 0.0f;
    bool _expandWidth = false;
    bool _controlHeight = false;
};

// Children in cells of one size, filling rows (left to right, top to bottom). The number of
// columns is fixed, or the number of rows is fixed, or (flexible) as many columns as fit.
class GridLayout : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { _constraint = constraint; }
    int ConstraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int count) { _constraintCount = count < 1 ? 1 : count; }

    // Columns and rows the current children take.
    void Dimensions(int& columns, int& rows) const;
    void Rebuild() override;

private:
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing{};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace Platform::UI
