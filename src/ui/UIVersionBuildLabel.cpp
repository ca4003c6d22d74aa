// SPDX-License-Identifier: MIT
#include "ui/UIVersionBuildLabel.hpp"

#include "services/AppController.hpp"

namespace Tessaro::UI {

void UIVersionBuildLabel::Awake() {
    Fill();
}

void UIVersionBuildLabel::Start() {
    Fill();
}

// Awake and Start both come here. Without a label at Awake, _filled stays false and Start tries
// again; after a success the second call returns at once.
void UIVersionBuildLabel::Fill() {
    if (_filled) {
        return;
    }
    if (_paramsManager == nullptr) {
        _paramsManager = GetComponent<LocalizedLabel>();
    }
    if (_paramsManager == nullptr) {
        return;
    }
    _filled = true;
    // Passing true only with the second parameter holds the translation back until both are set.
    _paramsManager->SetParameter(VersionParameter, MobileExtensions::AppController::Version(),
                                 false);
    _paramsManager->SetParameter(BuildParameter, MobileExtensions::AppController::Build(), true);
}

}  // namespace Tessaro::UI
