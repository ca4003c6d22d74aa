// SPDX-License-Identifier: MIT
// Layout files: the reader never crashes, refuses with a reason, and what it accepts is written
// back and read again unchanged; the check that a layout can be cleared never crashes either.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.hpp"
#include "board/CardsDatabase.hpp"
#include "board/Clearability.hpp"
#include "board/LayoutFile.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    Core::CardsDatabase::Initialize();
    Fuzz::Check(Core::CardsDatabase::Count() > 0, "the face catalogue did not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int32_t faces = Core::CardsDatabase::Count();
    const Data::Level::LayoutReadResult read = Data::Level::ReadLevelLayout(bytes, "fuzz", faces);
    if (read.layout == nullptr) {
        Fuzz::Check(!read.problems.empty(), "a layout was refused without a reason");
        return 0;
    }
    Fuzz::Check(read.problems.empty(), "a layout was accepted with problems");

    const std::string written = Data::Level::WriteLevelLayout(*read.layout);
    const Data::Level::LayoutReadResult again = Data::Level::ReadLevelLayout(written, "", faces);
    Fuzz::Check(again.layout != nullptr,
                "a written layout reads back with " + Data::Level::JoinProblems(again.problems));
    Fuzz::Check(Data::Level::WriteLevelLayout(*again.layout) == written,
                "a written layout reads back different");

    // The baker makes up to 1002 attempts; small boards keep each input quick.
    if (read.layout->TotalTiles() <= 48) {
        (void)Data::Level::CheckClearable(*read.layout, "fuzz");
    }
    return 0;
}
