// SPDX-License-Identifier: MIT
#pragma once

#include "common/detail/PoolCore.hpp"

namespace Tessaro {

// The component on every object of a Tessaro::Pool: Activate() shows the object;
// Deactivate() hides it and raises Disabled(*this), which returns it to the pool that handed it
// out.
class PoolableObject : public Detail::BasicPoolableObject<PoolableObject> {};

}  // namespace Tessaro
