// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "RuntimeFixture.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/storage/Preferences.hpp"

using Platform::Localization::LocalizationManager;

namespace RuntimeTests {

// The first start takes the system language; the choice, or the player's later one, is kept in
// the preference store and wins over the system language at the next start.
TEST_F(RuntimeTest, TheChosenLanguageIsRememberedAcrossStarts) {
    auto start = [&] {
        Platform::Runtime::Initialize(FixedStep(1.0f / 60.0f));
        LocalizationManager::SetSystemLocaleSource([] { return std::string("de_DE.UTF-8"); });
        LocalizationManager::Initialize();
    };
    start();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "de");
    EXPECT_EQ(Platform::Storage::Preferences::GetString(Platform::Runtime::LanguageKey), "de");
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("en"));
    Platform::Runtime::Shutdown();

    start();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
}

}  // namespace RuntimeTests
