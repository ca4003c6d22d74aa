// SPDX-License-Identifier: MIT
#include "platform/ui/ListView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform::UI {

// Shows a long column of cells by sliding a tall content rectangle and keeping only the cells that
// cross the viewport. ReloadData turns the source's sizes into a table of tops; Layout then
// retires cells outside the viewport and asks the source for missing ones. Drag, wheel and glide
// all move through SetScrollPosition. Layout does nothing unless _dirty is set, and until this
// method has made the content it leaves the flag set, so an early reload is laid out later.
void ListView::Awake() {
    // Presses anywhere in the viewport, between cells too, reach the list.
    if (GetComponent<Graphic>() == nullptr) {
        GetGameObject().AddComponent<HitArea>();
    }
    GameObject* content = GameObject::Create("Content", &GetGameObject());
    _content = &content->UseTransform<RectTransform>();
    _content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    _content->SetPivot({0.5f, 1.0f});
    _content->SetAnchoredPosition({});
    _content->SetSizeDelta({0.0f, 0.0f});
}

float ListView::ViewportHeight() const {
    const RectTransform* rect = AsRect(GetTransform());
    return rect != nullptr ? rect->RectSize().y : 0.0f;
}

float ListView::PixelsPerUnit() const {
    const Canvas* canvas = Canvas::Of(GetGameObject());
    return canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
}

// The last cell adds no spacing after it: with padding 10 and 10, spacing 5 and sizes 50 and 30,
// the tops are 10 and 65 and the total is 65 + 30 + 10 = 105.
float ListView::ContentSize() const {
    if (_offsets.empty()) {
        return _padTop + _padBottom;
    }
    return _offsets.back() + _sizes.back() + _padBottom;
}

float ListView::ScrollableSize() const {
    return std::max(0.0f, ContentSize() - ViewportHeight());
}

float ListView::NormalizedPosition() const {
    const float scrollable = ScrollableSize();
    return scrollable <= 0.0f ? 1.0f : 1.0f - _position / scrollable;
}

void ListView::SetNormalizedPosition(float position) {
    SetScrollPosition((1.0f - std::clamp(position, 0.0f, 1.0f)) * ScrollableSize());
}

// Cells are laid out before the event is raised, so listeners find the new ones in place. A
// position that clamps to the current one raises nothing.
void ListView::SetScrollPosition(float position) {
    const float clamped = std::clamp(position, 0.0f, ScrollableSize());
    if (clamped != _position) {
        _position = clamped;
        _dirty = true;
        Layout();
        _onScrolled.Raise(NormalizedPosition());
    }
}

// Visible cells join the recycled ones before Layout runs, so the source can dequeue them at once.
// Spacing and top padding are built into the tops here, so a change to either needs another
// reload.
void ListView::ReloadData() {
    for (ListCell* cell : _visible) {
        cell->GetGameObject().SetActive(false);
        _recycled.push_back(cell);
    }
    _visible.clear();
    _offsets.clear();
    _sizes.clear();
    _handedOut = 0;
    const int count = _source != nullptr ? std::max(0, _source->GetNumberOfCells(*this)) : 0;
    float top = _padTop;
    for (int i = 0; i < count; ++i) {
        const float size = std::max(0.0f, _source->GetCellViewSize(*this, i));
        _offsets.push_back(top);
        _sizes.push_back(size);
        top += size + _spacing;
    }
    // Shorter content may leave the old position past the end; this correction raises no event.
    _position = std::clamp(_position, 0.0f, ScrollableSize());
    _dirty = true;
    Layout();
}

void ListView::RefreshActiveCells() {
    for (ListCell* cell : _visible) {
        cell->RefreshCellView();
    }
}

// The cell still has the DataIndex of its last use; Layout assigns the new one after GetCellView
// returns, so the source must go by its dataIndex argument.
ListCell* ListView::DequeueRecycledCell() {
    if (_recycled.empty()) {
        return nullptr;
    }
    ListCell* cell = _recycled.back();
    _recycled.pop_back();
    cell->GetGameObject().SetActive(true);
    return cell;
}

ListCell* ListView::VisibleCell(int dataIndex) const {
    for (ListCell* cell : _visible) {
        if (cell->_dataIndex == dataIndex) {
            return cell;
        }
    }
    return nullptr;
}

void ListView::Layout() {
    if (!_dirty || _content == nullptr) {
        return;
    }
    _dirty = false;
    _content->SetSizeDelta({0.0f, ContentSize()});
    _content->SetAnchoredPosition({0.0f, _position});
    const float viewTop = _position;
    const float viewBottom = _position + ViewportHeight();
    auto visible = [&](int index) {
        const auto i = static_cast<size_t>(index);
        // The bounds are strict: with the view from 50 to 150, a cell ending at 50 or starting at
        // 150 is out. The size check also rejects a stale index after a reload to fewer cells.
        return i < _offsets.size() && _offsets[i] + _sizes[i] > viewTop && _offsets[i] < viewBottom;
    };
    // Put aside the cells that left the view.
    for (size_t i = 0; i < _visible.size();) {
        ListCell* cell = _visible[i];
        if (!visible(cell->_dataIndex)) {
            cell->GetGameObject().SetActive(false);
            _recycled.push_back(cell);
            // The last cell fills the gap, so i stays put to test it next, and _visible is not in
            // index order.
            _visible[i] = _visible.back();
            _visible.pop_back();
        } else {
            ++i;
        }
    }
    if (_source == nullptr) {
        return;
    }
    // The first visible cell, by binary search over the tops.
    const auto first = std::upper_bound(_offsets.begin(), _offsets.end(), viewTop);
    // Steps back to the last cell starting at or above the view's top: tops 0, 60, 120 and a view
    // from 70 give 2 - 1 = 1. A view starting in the top padding gives -1, raised to 0 below.
    int index = static_cast<int>(first - _offsets.begin()) - 1;
    index = std::max(index, 0);
    for (; index < static_cast<int>(_offsets.size()) &&
           _offsets[static_cast<size_t>(index)] < viewBottom;
         ++index) {
        if (!visible(index) || VisibleCell(index) != nullptr) {
            continue;
        }
        ListCell* cell = _source->GetCellView(*this, index, _handedOut++);
        if (cell == nullptr) {
            continue;
        }
        cell->_dataIndex = index;
        cell->_cellIndex = _handedOut - 1;
        if (cell->GetTransform().Parent() != _content) {
            cell->GetTransform().SetParent(_content, false);
        }
        if (RectTransform* rect = AsRect(cell->GetTransform())) {
            rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            rect->SetSizeDelta({0.0f, rect->SizeDelta().y});
            rect->SetInsetAndSizeFromParentEdge(Edge::Top, _offsets[static_cast<size_t>(index)],
                                                _sizes[static_cast<size_t>(index)]);
            // The inset call sets only the vertical axis, so a sideways offset from before is
            // cleared here.
            rect->SetAnchoredPosition({0.0f, rect->AnchoredPosition().y});
        }
        _visible.push_back(cell);
    }
}

void ListView::OnBeginDrag(const PointerEvent& /*event*/) {
    _dragging = true;
    _velocity = 0.0f;
}

void ListView::OnDrag(const PointerEvent& event) {
    // Pointer y is up; dragging up shows what lies below.
    const float units = event.delta.y / PixelsPerUnit();
    SetScrollPosition(_position + units);
    const float dt = Time::UnscaledAnimationDeltaTime();
    // Without elapsed time the previous velocity stands, which avoids a division by zero.
    if (dt > 0.0f) {
        _velocity = units / dt;
    }
}

void ListView::OnEndDrag(const PointerEvent& /*event*/) {
    _dragging = false;
}

void ListView::OnScroll(const PointerEvent& event) {
    // Rolled up (away): towards the top.
    _velocity = 0.0f;
    SetScrollPosition(_position - event.delta.y * _wheelStep);
}

void ListView::LateUpdate() {
    if (!_dragging && _velocity != 0.0f) {
        // Glides after a fling, slowing to a stop.
        Pacing::RequestFrame();
        const float dt = Time::UnscaledAnimationDeltaTime();
        SetScrollPosition(_position + _velocity * dt);
        // Raising to dt makes the slowdown independent of the frame rate: 1000 units a second
        // become 135 after one second, in however many steps.
        _velocity *= std::pow(0.135f, dt);
        if (std::abs(_velocity) < 1.0f || _position <= 0.0f || _position >= ScrollableSize()) {
            _velocity = 0.0f;
        }
    }
    const float viewport = ViewportHeight();
    // _lastViewport starts at -1, so the first pass always lays out.
    if (viewport != _lastViewport) {
        _lastViewport = viewport;
        _position = std::clamp(_position, 0.0f, ScrollableSize());
        _dirty = true;
    }
    Layout();
}

}  // namespace Platform::UI
