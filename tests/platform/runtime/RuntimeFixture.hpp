// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/runtime/Runtime.hpp"

namespace RuntimeTests {

// A temporary data directory for a test that drives the runtime itself; the runtime is shut
// down and the directory removed afterwards.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ts-runtime-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
        _root = buffer.data();
    }

    void TearDown() override {
        Platform::Runtime::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    Platform::RuntimeOptions FixedStep(float dt) const {
        Platform::RuntimeOptions options;
        options.dataDirectory = _root;
        options.fixedTimeStep = dt;
        return options;
    }

    const std::string& Root() const { return _root; }

private:
    std::string _root;
};

// Writes "<name>.Update" and "<name>.LateUpdate" into a shared journal.
class PhaseRecorder : public Platform::Component {
public:
    explicit PhaseRecorder(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void Update() override { _journal.push_back(Name() + ".Update"); }
    void LateUpdate() override { _journal.push_back(Name() + ".LateUpdate"); }

private:
    std::vector<std::string>& _journal;
};

}  // namespace RuntimeTests
