// SPDX-License-Identifier: MIT
#pragma once

#include "common/PoolableObject.hpp"
#include "common/detail/PoolCore.hpp"

namespace Tessaro {

// The pool of list cells and pages. Its copies are children of the pool's own object: each is
// built at the pool's local origin with no rotation (keeping the template's scale), and goes
// back under the pool's object, keeping its local placement, when it is returned.
//
//     auto* pool = listObject->AddComponent<Tessaro::Pool>("Menu/LevelPage");
//     UILevelPage* page = pool->Pop<UILevelPage>();   // 20 copies are built on the first Pop
//     pool->Dispose(*page);                           // back into the pool
class Pool : public Detail::PoolCore<PoolableObject, Detail::CopyPlacement::ChildOfPool> {
public:
    using PoolCore::PoolCore;
};

}  // namespace Tessaro
