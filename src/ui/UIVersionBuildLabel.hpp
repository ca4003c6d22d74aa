// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Component.hpp"
#include "ui/LocalizedLabel.hpp"

namespace Tessaro::UI {

// Fills the "VERSION" and "BUILD" parameters of a localized label with the app's version and
// build number when it wakes (or when it starts, if the label was added after it); the label
// is translated once, after both are set. The label defaults to the LocalizedLabel on the same
// object.
class UIVersionBuildLabel : public Platform::Component {
public:
    static constexpr const char* VersionParameter = "VERSION";
    static constexpr const char* BuildParameter = "BUILD";

    // Configuration.
    void SetParamsManager(LocalizedLabel* label) { _paramsManager = label; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Fill();

    LocalizedLabel* _paramsManager = nullptr;
    bool _filled = false;
};

}  // namespace Tessaro::UI
