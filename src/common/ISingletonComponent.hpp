// SPDX-License-Identifier: MIT
#pragma once

namespace Staff::Singleton {

// A component that is reached as the one instance of its type in the scene and initialises
// itself once, when it becomes that instance.
class ISingletonComponent {
public:
    virtual ~ISingletonComponent() = default;
    virtual void InitSingleton() = 0;
};

}  // namespace Staff::Singleton
