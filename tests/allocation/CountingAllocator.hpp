// SPDX-License-Identifier: MIT
#pragma once

// Counts the heap allocations made on the calling thread between Start and Stop, to show that
// steady frames allocate nothing. Linking this in replaces the program's global operator new
// and delete with ones that forward to malloc and free.
namespace TestSupport::Allocations {

// Starts counting on this thread, from zero.
void Start();
// Stops counting and returns the allocations made since Start.
long Stop();

}  // namespace TestSupport::Allocations
