// SPDX-License-Identifier: MIT
#pragma once

#include "common/detail/PoolCore.hpp"

namespace Staff::Pool {

// The component on every object of a Staff::Pool::Pool: Activate() shows the object;
// Deactivate() hides it and raises Disabled(*this), which returns it to the pool that handed it
// out.
class PoolableObject : public Tessaro::Detail::BasicPoolableObject<PoolableObject> {};

// The pool of tile views. Its copies are root objects placed as their template places them,
// and they stay where they are when returned (only deactivated).
//
//     auto* pool = boardObject->AddComponent<Staff::Pool::Pool>("Game/TileView");
//     TileView* view = pool->Pop<TileView>();
//     pool->Dispose(*view);
class Pool : public Tessaro::Detail::PoolCore<PoolableObject,
                                              Tessaro::Detail::CopyPlacement::TemplatePlacement> {
public:
    using PoolCore::PoolCore;
};

}  // namespace Staff::Pool
