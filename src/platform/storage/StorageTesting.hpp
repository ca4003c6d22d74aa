// SPDX-License-Identifier: MIT
#pragma once

// Hooks that let tests stop a write part-way through.
namespace Platform::Storage::Testing {

// Called during every write after the temporary file has been flushed to disk and before it is
// renamed over the file. Null (the default) for none.
using WriteHook = void (*)();
void SetBeforeRenameHook(WriteHook hook);

}  // namespace Platform::Storage::Testing
