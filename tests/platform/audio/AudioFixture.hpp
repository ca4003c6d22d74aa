// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/resources/Resources.hpp"

namespace AudioTests {

// SDL must never reach a real sound card or display from a test, whatever the environment.
inline const bool DummyDrivers = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
}();

// A mono 16-bit PCM WAV file holding a quiet tone of the given length.
inline std::string WavBytes(double seconds, int rate = 22050) {
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string out;
    const auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    const auto u16 = [&out](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) {
        const double phase = 2.0 * 3.14159265358979 * 440.0 * i / rate;
        u16(static_cast<uint16_t>(static_cast<int16_t>(2000.0 * std::sin(phase))));
    }
    return out;
}

// A content root of its own, with a few clips, and a closed audio system before and after.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Engine::Reset();
        _root = std::filesystem::temp_directory_path() /
                ("ts_audio_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root / "Sounds");
        Write("Sounds/Tile.wav", WavBytes(0.05));
        Write("Sounds/Match.wav", WavBytes(0.05));
        Write("Sounds/Music.wav", WavBytes(0.2));
        Platform::Resources::SetContentRoot(_root.string());
        Platform::Audio::Shutdown();
        Platform::Audio::ClearPlayed();
    }
    void TearDown() override {
        Platform::Audio::Shutdown();
        Platform::Audio::ClearPlayed();
        Platform::Resources::SetContentRoot("");
        Platform::Engine::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream out(_root / relative, std::ios::binary);
        out << bytes;
    }

    std::filesystem::path _root;
};

}  // namespace AudioTests
