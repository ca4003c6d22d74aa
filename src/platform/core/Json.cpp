// SPDX-License-Identifier: MIT
#include "platform/core/Json.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace Platform::Json {
namespace {

using Value = nlohmann::json;

// What the parser reports, shared by the tree builder and the validity check.
class ProblemSink {
public:
    ProblemSink(std::string_view text, Parsed& result) : _size(text.size()), _result(result) {}

    bool Fail(std::size_t position, const std::string& lastToken,
              const nlohmann::detail::exception& error) {
        _result.ok = false;
        if (error.id == 406) {
            hugeNumber = true;
            // out_of_range.406: a number the double cannot hold.
            _result.problem = "the number " + lastToken + " at byte " +
                              std::to_string(position - lastToken.size()) +
                              " is beyond the range of a double";
            return false;
        }
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] " and "parse error " prefixes.
        if (const size_t end = what.find("] "); what.starts_with("[json.") && end != what.npos) {
            what.erase(0, end + 2);
        }
        if (what.starts_with("parse error ")) {
            what.erase(0, 12);
        }
        _result.problem = what;
        // The text ran out while the document (or a string in it) was still open.
        _result.truncated =
            position >= _size && (what.find("unexpected end of input") != what.npos ||
                                  what.find("missing closing quote") != what.npos);
        return false;
    }

    bool TooDeep(int maxDepth) {
        _result.ok = false;
        _result.problem = "nests deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }

    // The text was refused for a number beyond the range of a double.
    bool hugeNumber = false;

private:
    std::size_t _size;
    Parsed& _result;
};

// Builds the tree as the library's own builder does, counting the depth of open containers.
class TreeBuilder {
public:
    // `maskedNulls`: for each null of the text in order, whether it stands for a number beyond
    // the range of a double (see MaskHugeNumbers); none for a text as it was.
    TreeBuilder(std::string_view text, const ParseOptions& options, Parsed& result,
                const std::vector<bool>* maskedNulls = nullptr)
        : _options(options), _result(result), _problems(text, result), _maskedNulls(maskedNulls) {}

    bool HugeNumber() const { return _problems.hugeNumber; }

    bool null() {
        const size_t index = _nullIndex++;
        if (_maskedNulls != nullptr && index < _maskedNulls->size() && (*_maskedNulls)[index] &&
            _open.size() >= 1 && _open.front()->is_object() && !_topKey.empty()) {
            std::vector<std::string>& members = _result.hugeNumberMembers;
            if (members.empty() || members.back() != _topKey) {
                members.push_back(_topKey);
            }
        }
        return Add(nullptr);
    }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(std::int64_t value) { return Add(value); }
    bool number_unsigned(std::uint64_t value) { return Add(value); }
    bool number_float(double value, const std::string&) { return Add(value); }
    bool string(std::string& value) { return Add(std::move(value)); }
    bool binary(Value::binary_t& value) { return Add(std::move(value)); }

    bool start_object(std::size_t) { return Open(Value::object()); }
    bool start_array(std::size_t) { return Open(Value::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        if (_skipping > 0) {
            return true;
        }
        if (_open.size() == 1) {
            _topKey = name;
            if (const auto found = _open.back()->find(name); found != _open.back()->end()) {
                _result.duplicateMembers.emplace_back(name, std::move(*found));
            }
        }
        _member = &(*_open.back())[name];
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) {
        return _problems.Fail(position, lastToken, error);
    }

private:
    template <class T>
    bool Add(T&& value) {
        if (_skipping > 0) {
            return true;
        }
        Place(Value(std::forward<T>(value)));
        return true;
    }

    // Stores the value as the document, as the next array element or in the slot key() prepared,
    // and returns its final address so that Open can push it.
    Value* Place(Value value) {
        if (_open.empty()) {
            _result.value = std::move(value);
            return &_result.value;
        }
        Value& container = *_open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *_member = std::move(value);
        return _member;
    }

    bool Open(Value empty) {
        if (_skipping > 0) {
            ++_skipping;
            return true;
        }
        // Checked before the push: with a limit of 64, the 65th nested container is the first to
        // fail.
        if (static_cast<int>(_open.size()) >= _options.maxDepth) {
            // Dropping needs an object at the top and a member to blame. An array document, or a
            // limit that the top container itself exceeds, is refused instead.
            const bool dropMember = _options.tooDeep == TooDeep::DropMember && _open.size() >= 1 &&
                                    _open.front()->is_object() && !_topKey.empty();
            if (!dropMember) {
                return _problems.TooDeep(_options.maxDepth);
            }
            // Leave out the whole top-level member this belongs to, and read past the rest of
            // it: every container still open below the top, plus this one.
            _skipping = static_cast<int>(_open.size());
            _open.resize(1);
            // This leaves _member pointing at freed memory, which is harmless only because key()
            // sets it again before another value is placed.
            _open.front()->erase(_topKey);
            // Keeps a key from being listed twice when the same member is repeated and dropped
            // twice in a row.
            if (_result.droppedMembers.empty() || _result.droppedMembers.back() != _topKey) {
                _result.droppedMembers.push_back(_topKey);
            }
            return true;
        }
        _open.push_back(Place(std::move(empty)));
        return true;
    }

    bool Close() {
        // Skipped containers were never pushed, or were already cut off by the resize, so they
        // must not pop _open.
        if (_skipping > 0) {
            --_skipping;
            return true;
        }
        _open.pop_back();
        return true;
    }

    const ParseOptions& _options;
    Parsed& _result;
    ProblemSink _problems;
    std::vector<Value*> _open;
    Value* _member = nullptr;
    std::string _topKey;
    // While leaving out a member: the containers of it still open.
    int _skipping = 0;
    const std::vector<bool>* _maskedNulls;
    size_t _nullIndex = 0;
};

// True for a JSON number token whose value is beyond the range of a double (1e400, -1e309, a
// 400-digit integer), not for one too small to tell from 0 (1e-400), which reads as 0.
bool IsHugeNumber(std::string_view token) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (end != token.data() + token.size() || error != std::errc::result_out_of_range) {
        return false;
    }
    // Out of range either way: the decimal exponent of the first significant digit says which.
    size_t i = token.starts_with('-') ? 1 : 0;
    long long exponent = 0;
    bool significant = false;
    long long zerosAfterPoint = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
        significant = significant || token[i] != '0';
        exponent += significant ? 1 : 0;
    }
    exponent -= significant ? 1 : 0;
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
            if (!significant) {
                ++zerosAfterPoint;
                if (token[i] != '0') {
                    significant = true;
                    exponent = -zerosAfterPoint;
                }
            }
        }
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negative = i < token.size() && token[i] == '-';
        i += i < token.size() && (token[i] == '-' || token[i] == '+') ? 1 : 0;
        long long power = 0;
        for (; i < token.size(); ++i) {
            power = std::min<long long>(power * 10 + (token[i] - '0'), 1'000'000'000);
        }
        exponent += negative ? -power : power;
    }
    return exponent > 0;
}

// Writes every number token outside strings that is beyond the range of a double as null,
// padded with spaces to the token's length, and records for each null of the text, in order,
// whether it stands for such a number. False when there was none.
bool MaskHugeNumbers(std::string& text, std::vector<bool>& maskedNulls) {
    bool masked = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            ++i;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < text.size() &&
                   std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) {
                ++end;
            }
            // The shortest number beyond the range of a double, 1e309, has five characters.
            if (end - i >= 4 && IsHugeNumber(std::string_view(text).substr(i, end - i))) {
                text.replace(i, end - i, "null" + std::string(end - i - 4, ' '));
                maskedNulls.push_back(true);
                masked = true;
            }
            i = end;
        } else if (text.compare(i, 4, "null") == 0) {
            maskedNulls.push_back(false);
            i += 4;
        } else {
            ++i;
        }
    }
    return masked;
}

// The same walk without a tree.
class DepthCheck {
public:
    DepthCheck(std::string_view text, int maxDepth, Parsed& result)
        : _maxDepth(maxDepth), _problems(text, result) {}

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(std::int64_t) { return true; }
    bool number_unsigned(std::uint64_t) { return true; }
    bool number_float(double, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Value::binary_t&) { return true; }
    bool key(std::string&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_object() { return --_depth, true; }
    bool end_array() { return --_depth, true; }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) {
        return _problems.Fail(position, lastToken, error);
    }

private:
    // Counts first, then compares, which gives the same limit as TreeBuilder. The count is not
    // restored on failure because the walk ends there.
    bool Open() { return ++_depth <= _maxDepth || _problems.TooDeep(_maxDepth); }

    int _maxDepth;
    int _depth = 0;
    ProblemSink _problems;
};

}  // namespace

namespace {

Parsed ParseOnce(std::string_view text, const ParseOptions& options,
                 const std::vector<bool>* maskedNulls, bool& hugeNumber) {
    Parsed result;
    TreeBuilder builder(text, options, result, maskedNulls);
    bool ok = false;
    try {
        ok = Value::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& error) {
        // The parser reports through parse_error; this is only a safety net.
        ok = false;
        result.problem = error.what();
    }
    hugeNumber = builder.HugeNumber();
    result.ok = ok;
    if (!ok) {
        result.value = nullptr;
        result.droppedMembers.clear();
        result.hugeNumberMembers.clear();
        result.duplicateMembers.clear();
        if (result.problem.empty()) {
            result.problem = "is not JSON";
        }
    }
    return result;
}

}  // namespace

Parsed Parse(std::string_view text, const ParseOptions& options) {
    bool hugeNumber = false;
    Parsed result = ParseOnce(text, options, nullptr, hugeNumber);
    if (result.ok || !hugeNumber || options.hugeNumbers != HugeNumbers::ReadAsNull) {
        return result;
    }
    // Only a text that holds such a number pays for the second pass.
    std::string masked(text);
    std::vector<bool> maskedNulls;
    if (!MaskHugeNumbers(masked, maskedNulls)) {
        return result;
    }
    return ParseOnce(masked, options, &maskedNulls, hugeNumber);
}

bool IsValid(std::string_view text, int maxDepth) {
    Parsed result;
    DepthCheck check(text, maxDepth, result);
    try {
        return Value::sax_parse(text.begin(), text.end(), &check);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace Platform::Json
