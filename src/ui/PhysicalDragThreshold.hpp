// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"

namespace Tessaro::UI {

// Makes the distance a press must travel before it becomes a drag the same physical length on
// every display: `dragThresholdCM` centimetres (0.5 unless set), turned into pixels with the
// display's dots per inch and truncated toward zero (0.5 cm at 440 dpi: 86 pixels). Applied
// when the component starts and on SetDragThreshold. The UI event system is process-wide, so
// there is always one to set.
class PhysicalDragThreshold : public Platform::Component {
public:
    static constexpr float InchToCm = 2.54f;

    // The threshold in pixels for a length and a density.
    static int ThresholdPixels(float centimetres, float dpi);

    void SetDragThreshold();

    float DragThresholdCM() const { return _dragThresholdCM; }
    void SetDragThresholdCM(float centimetres) { _dragThresholdCM = centimetres; }

protected:
    void Start() override;

private:
    float _dragThresholdCM = 0.5f;
};

}  // namespace Tessaro::UI
