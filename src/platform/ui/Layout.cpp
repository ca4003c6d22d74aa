// SPDX-License-Identifier: MIT
#include "platform/ui/Layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"

namespace Platform::UI {

// Arranges the direct children of an object in a row or a grid by setting each one's distance from
// the parent's left and top edges and its size. Each Rebuild first goes through the children to
// count or measure them, then goes through them again to place them. Both passes must skip the
// same children, or the totals would not match the slots; a skipped child takes no slot and is not
// moved. Alignment is a fraction of the space left over, put before the content.
bool LayoutGroup::InLayout(Transform& child) {
    GameObject& object = child.GetGameObject();
    if (!object.ActiveSelf() || object.IsDestroyPending() || AsRect(child) == nullptr) {
        return false;
    }
    const LayoutElement* element = object.GetComponent<LayoutElement>();
    return element == nullptr || !element->Enabled() || !element->IgnoreLayout();
}

// Positions count from the parent's top left corner with y growing downwards, which lets the
// callers work through rows from top to bottom.
void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    child.SetInsetAndSizeFromParentEdge(Edge::Left, x, width);
    child.SetInsetAndSizeFromParentEdge(Edge::Top, y, height);
}

// With 60 units left over, the content starts 0, 30 or 60 units in. The left alignments take the
// default.
float LayoutGroup::AlignX() const {
    switch (_alignment) {
        case ChildAlignment::UpperCenter:
        case ChildAlignment::MiddleCenter:
        case ChildAlignment::LowerCenter:
            return 0.5f;
        case ChildAlignment::UpperRight:
        case ChildAlignment::MiddleRight:
        case ChildAlignment::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float LayoutGroup::AlignY() const {
    switch (_alignment) {
        case ChildAlignment::MiddleLeft:
        case ChildAlignment::MiddleCenter:
        case ChildAlignment::MiddleRight:
            return 0.5f;
        case ChildAlignment::LowerLeft:
        case ChildAlignment::LowerCenter:
        case ChildAlignment::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

namespace {
// A disabled element counts as none, so the child falls back to its own rectangle's size.
const LayoutElement* ElementOf(const Transform& child) {
    const LayoutElement* element = child.GetGameObject().GetComponent<LayoutElement>();
    return element != nullptr && element->Enabled() ? element : nullptr;
}
}  // namespace

void HorizontalLayout::Rebuild() {
    auto* self = AsRect(GetTransform());
    if (self == nullptr) {
        return;
    }
    const Padding& pad = GetPadding();
    const Vector2 size = self->RectSize();
    const float innerWidth = size.x - pad.left - pad.right;
    const float innerHeight = size.y - pad.top - pad.bottom;

    int count = 0;
    float used = 0.0f;
    float flexible = 0.0f;
    for (Transform* child : GetTransform().Children()) {
        if (!InLayout(*child)) {
            continue;
        }
        const LayoutElement* element = ElementOf(*child);
        // A negative preferred width means unset, while 0 is a real width. Without one the child's
        // present width counts, which may be the width an earlier Rebuild gave it.
        const float width = element != nullptr && element->PreferredWidth() >= 0.0f
                                ? element->PreferredWidth()
                                : AsRect(*child)->RectSize().x;
        used += width;
        // A child without a positive flexible width of its own still takes a share of 1 when the
        // row expands its children.
        flexible += element != nullptr && element->FlexibleWidth() > 0.0f
                        ? element->FlexibleWidth()
                        : (_expandWidth ? 1.0f : 0.0f);
        ++count;
    }
    if (count == 0) {
        return;
    }
    used += _spacing * static_cast<float>(count - 1);
    // Not below zero, so children that are too wide together keep their widths and run over
    // instead of shrinking.
    const float free = std::max(0.0f, innerWidth - used);
    const bool spread = flexible > 0.0f && free > 0.0f;
    // Shared-out space fills the row, so alignment matters only without it. The difference is left
    // unclamped here: 360 units centred in 300 start at -30 and run over both sides equally.
    float x = pad.left + (spread ? 0.0f : (innerWidth - used) * AlignX());
    for (Transform* child : GetTransform().Children()) {
        if (!InLayout(*child)) {
            continue;
        }
        RectTransform& rect = *AsRect(*child);
        const LayoutElement* element = ElementOf(*child);
        // Must follow the same rule as the measuring pass, or the shares would no longer add up to
        // the inner width.
        float width = element != nullptr && element->PreferredWidth() >= 0.0f
                          ? element->PreferredWidth()
                          : rect.RectSize().x;
        if (spread) {
            const float weight = element != nullptr && element->FlexibleWidth() > 0.0f
                                     ? element->FlexibleWidth()
                                     : (_expandWidth ? 1.0f : 0.0f);
            // With 90 units free and weights 1 and 2, the children gain 30 and 60. The spread test
            // also guarantees that flexible is not zero.
            width += free * weight / flexible;
        }
        float height = element != nullptr && element->PreferredHeight() >= 0.0f
                           ? element->PreferredHeight()
                           : rect.RectSize().y;
        if (_controlHeight) {
            // Overrides a preferred height as well, and leaves nothing for AlignY to distribute.
            height = innerHeight;
        }
        const float y = pad.top + (innerHeight - height) * AlignY();
        Place(rect, x, y, width, height);
        x += width + _spacing;
    }
}

void GridLayout::Dimensions(int& columns, int& rows) const {
    int count = 0;
    for (Transform* child : GetTransform().Children()) {
        count += InLayout(*child) ? 1 : 0;
    }
    columns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need 3
        // columns.
        columns = std::max(1, (count + _constraintCount - 1) / _constraintCount);
    } else if (const RectTransform* self = AsRect(GetTransform())) {
        const Padding& pad = GetPadding();
        const float inner = self->RectSize().x - pad.left - pad.right;
        const float step = _cellSize.x + _spacing.x;
        if (step > 0.0f) {
            // A row of n cells has only n - 1 gaps, hence the extra spacing. Cells of 100 with
            // gaps of 10 in 320 units give 330 / 110 = 3, where 320 / 110 would give 2.
            columns = std::max(1, static_cast<int>(std::floor((inner + _spacing.x) / step)));
        }
    }
    if (_constraint != Constraint::FixedRowCount) {
        // Columns that would stay empty are dropped, so that alignment centres what is there: 2
        // children in a grid of 5 columns count as 2 columns.
        columns = std::max(1, std::min(columns, std::max(count, 1)));
    }
    // Rounded up for a partly filled last row; 0 tells Rebuild that there is nothing to place.
    // Cells fill row by row, so a fixed row count is a limit: 4 children with 3 rows give 2
    // columns and only 2 rows.
    rows = count == 0 ? 0 : (count + columns - 1) / columns;
    if (_constraint == Constraint::FixedRowCount) {
        rows = std::min(rows, _constraintCount);
    }
}

void GridLayout::Rebuild() {
    auto* self = AsRect(GetTransform());
    if (self == nullptr) {
        return;
    }
    int columns = 0;
    int rows = 0;
    Dimensions(columns, rows);
    if (rows == 0) {
        return;
    }
    const Padding& pad = GetPadding();
    const Vector2 size = self->RectSize();
    const float blockWidth =
        static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x;
    const float blockHeight =
        static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y;
    // The block moves as a whole, so a last row with fewer cells starts at the left of the block
    // even when the grid is centred.
    const float startX = pad.left + (size.x - pad.left - pad.right - blockWidth) * AlignX();
    const float startY = pad.top + (size.y - pad.top - pad.bottom - blockHeight) * AlignY();
    int index = 0;
    for (Transform* child : GetTransform().Children()) {
        if (!InLayout(*child)) {
            continue;
        }
        // With 3 columns, index 5 goes to column 2 of row 1, both counted from 0.
        const int column = index % columns;
        const int row = index / columns;
        Place(*AsRect(*child), startX + static_cast<float>(column) * (_cellSize.x + _spacing.x),
              startY + static_cast<float>(row) * (_cellSize.y + _spacing.y), _cellSize.x,
              _cellSize.y);
        // Counts placed children only, so a skipped one leaves no hole in the grid.
        ++index;
    }
}

}  // namespace Platform::UI
