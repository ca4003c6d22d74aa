/*
 * Checks how ReadFile bounds what it reads and how it reports failure, using real files in a
 * temporary directory. Each test makes its files through the fixture, reads them with a byte limit
 * and a Source, and looks at the state, text and problem of the result. A missing file is kept
 * apart from a refused one: only the latter carries a problem text. The paths rely on POSIX
 * features such as FIFOs, device files and permission bits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/FileRead.hpp"

namespace {

namespace fs = std::filesystem;
using Platform::Files::ReadFile;
using Platform::Files::ReadResult;
using Platform::Files::Source;

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        _dir = fs::temp_directory_path() / ("ts_fileread_" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    std::string Path(const char* name) const { return (_dir / name).string(); }
    std::string Written(const char* name, const std::string& bytes) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is handed back.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    fs::path _dir;
};

TEST_F(FileReadTest, AFileUpToItsBoundIsReadWholeAndOnePastItIsRefused) {
    const std::string text(100, 'x');
    const std::string path = Written("file", text);
    for (const Source source : {Source::DataFile, Source::Named}) {
        const ReadResult fits = ReadFile(path, 100, source);
        EXPECT_TRUE(fits.Ok());
        EXPECT_EQ(fits.text, text);
        const ReadResult over = ReadFile(path, 99, source);
        EXPECT_EQ(over.state, ReadResult::State::Refused);
        EXPECT_TRUE(over.text.empty());
        EXPECT_EQ(over.problem, "is larger than 99 bytes, more than a file of its kind can be");
    }
    // An empty file fits even a bound of 0.
    EXPECT_TRUE(ReadFile(Written("empty", ""), 0).Ok());
}

TEST_F(FileReadTest, AStreamWithoutEndStopsAtTheBound) {
    // This device never ends, so the limit has to act on the bytes read and not on a size asked
    // for beforehand.
    const ReadResult zero = ReadFile("/dev/zero", 4 * Platform::Files::MiB, Source::Named);
    EXPECT_EQ(zero.state, ReadResult::State::Refused);
    EXPECT_EQ(zero.problem, "is larger than 4 MiB, more than a file of its kind can be");
}

TEST_F(FileReadTest, ADataFileMustBeARegularFileAndIsNeverWaitedOn) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        const char* problem;
    };
    for (const Case& c : {Case{fifo, "is not a regular file (a FIFO)"},
                          Case{_dir.string(), "is not a regular file (a directory)"},
                          Case{"/dev/zero", "is not a regular file (a character device)"}}) {
        // No writer ever opens the FIFO: a blocking open would never return.
        const ReadResult read = ReadFile(c.path, 1024, Source::DataFile);
        EXPECT_EQ(read.state, ReadResult::State::Refused) << c.path;
        EXPECT_EQ(read.problem, c.problem) << c.path;
    }
    EXPECT_EQ(ReadFile(_dir.string(), 1024, Source::Named).problem,
              "is not a regular file (a directory)");
}

TEST_F(FileReadTest, AMissingFileIsNoProblem) {
    // A missing parent directory counts as missing too, not as an error.
    for (const std::string& path : {Path("none"), Path("none/deeper")}) {
        const ReadResult read = ReadFile(path, 1024);
        EXPECT_EQ(read.state, ReadResult::State::Missing) << path;
        EXPECT_TRUE(read.problem.empty());
    }
    const std::string locked = Written("locked", "x");
    // Without any permission bits the file exists but cannot be opened, which must be refused
    // rather than reported as missing.
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    if (::geteuid() != 0) {  // root reads it anyway
        const ReadResult read = ReadFile(locked, 1024);
        EXPECT_EQ(read.state, ReadResult::State::Refused);
        EXPECT_EQ(read.problem, "cannot be read (Permission denied)");
    }
}

}  // namespace
