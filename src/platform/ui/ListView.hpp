// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"

// A vertical list that keeps only the visible cells. The list's object is the viewport (it
// clips its content); a "Content" child, as tall as every cell together, moves as the list
// scrolls, and holds the cells. A cell that scrolls out of view is deactivated and kept for
// reuse: the data source asks for one with DequeueRecycledCell before making a new one. The
// list owns the cells it was handed (they live under its content); destroy the list, not them.
namespace Platform::UI {

class ListView;

// A cell of the list; subclasses show the data of DataIndex.
class ListCell : public Component {
public:
    int DataIndex() const { return _dataIndex; }
    int CellIndex() const { return _cellIndex; }
    // Shows the cell's data again (ListView::RefreshActiveCells calls it).
    virtual void RefreshCellView() {}

private:
    friend class ListView;
    int _dataIndex = -1;
    int _cellIndex = -1;
};

class ListDataSource {
public:
    virtual ~ListDataSource() = default;
    virtual int GetNumberOfCells(ListView& list) = 0;
    // Height of the cell in canvas units.
    virtual float GetCellViewSize(ListView& list, int dataIndex) = 0;
    // The cell showing dataIndex: a recycled one (DequeueRecycledCell) or a new one, set up
    // for that index. cellIndex counts the cells handed out since the last reload.
    virtual ListCell* GetCellView(ListView& list, int dataIndex, int cellIndex) = 0;
};

class ListView : public Component, public PointerHandler {
public:
    void SetDataSource(ListDataSource* source) { _source = source; }
    // Space between cells and around them (canvas units).
    void SetSpacing(float spacing) { _spacing = spacing; }
    void SetPadding(float top, float bottom) {
        _padTop = top;
        _padBottom = bottom;
    }

    // Reads the cell count and sizes again and shows the cells at the position (kept).
    void ReloadData();
    // Asks every visible cell to show its data again.
    void RefreshActiveCells();

    // 1 = top, 0 = bottom (1 when everything fits).
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    // Distance scrolled from the top, canvas units, in [0, ScrollableSize()].
    float ScrollPosition() const { return _position; }
    void SetScrollPosition(float position);
    float ScrollableSize() const;
    // Total height of the cells with spacing and padding.
    float ContentSize() const;
    Event<float>& OnScrolled() { return _onScrolled; }

    // A cell put aside when it left the view, re-activated, or nullptr.
    ListCell* DequeueRecycledCell();
    // The cell showing dataIndex, or nullptr when it is not visible.
    ListCell* VisibleCell(int dataIndex) const;
    size_t VisibleCount() const { return _visible.size(); }
    RectTransform* Content() const { return _content; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    // The wheel scrolls by WheelStep canvas units a notch (rolled up: towards the top).
    bool HandlesScroll() const override { return true; }
    void OnScroll(const PointerEvent& event) override;
    void SetWheelStep(float units) { _wheelStep = units; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Layout();
    float ViewportHeight() const;
    float PixelsPerUnit() const;

    ListDataSource* _source = nullptr;
    RectTransform* _content = nullptr;
    std::vector<float> _offsets;  // top of each cell from the content's top
    std::vector<float> _sizes;
    std::vector<ListCell*> _visible;
    std::vector<ListCell*> _recycled;
    Event<float> _onScrolled;
    float _spacing = 0.0f;
    float _padTop = 0.0f;
    float _padBottom = 0.0f;
    float _position = 0.0f;
    float _velocity = 0.0f;
    float _wheelStep = 160.0f;
    float _lastViewport = -1.0f;
    int _handedOut = 0;
    bool _dragging = false;
    bool _dirty = true;
};

}  // namespace Platform::UI
