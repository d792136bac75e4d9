// TempDir: a fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::test {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / "qbplat-XXXXXX").string();
        // mkdtemp writes the final name over the X's in `pattern` itself, so the path can be taken
        // from it only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would share the directory, and whichever object died first would delete it under the
    // other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // A file that cannot be opened reads as an empty string, just like an empty file; use Exists
    // to tell them apart.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  private:
    std::string path_;
};

}  // namespace platform::test
