// SPDX-License-Identifier: MIT
#include "platform/device/Share.hpp"

#include <SDL.h>

#include <utility>

#include "platform/core/Log.hpp"
#include "platform/device/detail/DeviceDetail.hpp"

namespace Platform::Device {
namespace {

// Puts a subject and message on the clipboard, records the share and raises a notice with the
// outcome. Share joins the two texts and writes them either to SDL's clipboard or to an in-memory
// string, depending on whether SDL video is up; ClipboardText makes the same choice when it reads,
// so a text kept in memory is not seen once video runs. All functions work on the one State behind
// S(), which keeps its contents between calls.
struct State {
    std::string clipboard;
    std::string copiedNotice = DefaultCopiedNotice;
    std::string failedNotice = DefaultFailedNotice;
    Event<const std::string&> notice;
    std::vector<ShareRecord> shared;
};

State& S() {
    static State state;
    return state;
}

std::string ClipboardTextOf(std::string_view subject, std::string_view message) {
    if (subject.empty()) {
        return std::string(message);
    }
    if (message.empty()) {
        return std::string(subject);
    }
    return std::string(subject) + "\n\n" + std::string(message);
}

}  // namespace

void Share(std::string_view subject, std::string_view message) {
    State& state = S();
    ShareRecord record;
    record.subject = subject;
    record.message = message;
    record.clipboardText = ClipboardTextOf(subject, message);

    bool copied = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // A refused text is still recorded, with systemClipboard left false, but it does not go to
        // the in-memory clipboard instead.
        if (SDL_SetClipboardText(record.clipboardText.c_str()) == 0) {
            record.systemClipboard = true;
        } else {
            copied = false;
            Log::Write(Log::Severity::Warning,
                       std::string("Share: the clipboard refused the text: ") + SDL_GetError());
        }
    } else {
        state.clipboard = record.clipboardText;
    }
    // The record is moved from here, so its text must be used before this line. Storing it ahead
    // of the notice lets a handler find this share in Shared().
    state.shared.push_back(std::move(record));
    // A copy, so that a handler changing the texts does not change what the others see.
    const std::string text = copied ? state.copiedNotice : state.failedNotice;
    state.notice.Raise(text);
}

std::string ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        char* text = SDL_GetClipboardText();
        std::string result = text != nullptr ? text : "";
        // SDL allocates the returned string, so it is released with SDL_free, after its characters
        // are copied into result.
        SDL_free(text);
        return result;
    }
    return S().clipboard;
}

Event<const std::string&>& Notice() {
    return S().notice;
}

void SetShareNoticeTexts(std::string copied, std::string failed) {
    S().copiedNotice = std::move(copied);
    S().failedNotice = std::move(failed);
}

const std::vector<ShareRecord>& Shared() {
    return S().shared;
}

void ClearShared() {
    S().shared.clear();
}

namespace Detail {

void ResetShare() {
    State& state = S();
    state.clipboard.clear();
    state.copiedNotice = DefaultCopiedNotice;
    state.failedNotice = DefaultFailedNotice;
    state.notice.Clear();
    state.shared.clear();
}

}  // namespace Detail
}  // namespace Platform::Device
