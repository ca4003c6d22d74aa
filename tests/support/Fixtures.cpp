#include "support/Fixtures.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

std::string FixturePath(const std::string& relative) {
    return std::string(TS_TEST_FIXTURES_DIR) + "/" + relative;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace TestSupport
