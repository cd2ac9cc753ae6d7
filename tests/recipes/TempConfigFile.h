#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

// A file in the temporary directory holding exactly the given bytes, removed again at the end of
// the test. Path() is UTF-8, the form every path of the program takes.
class TTempConfigFile final {
public:
    explicit TTempConfigFile(const std::string& Content) {
        std::random_device Random;
        FPath = std::filesystem::temp_directory_path() /
                ("quillforge_test_" + std::to_string(Random()) + "_" + std::to_string(Random()) + ".ini");
        std::ofstream Out(FPath, std::ios::binary);
        Out.write(Content.data(), static_cast<std::streamsize>(Content.size()));
        if (!Out)
            throw std::runtime_error("cannot write a temporary configuration file");
    }
    ~TTempConfigFile() {
        std::error_code Ignored;
        std::filesystem::remove(FPath, Ignored);
    }
    TTempConfigFile(const TTempConfigFile&) = delete;
    TTempConfigFile& operator=(const TTempConfigFile&) = delete;

    std::string Path() const {
        const std::u8string Utf8 = FPath.u8string();
        return std::string(Utf8.begin(), Utf8.end());
    }

private:
    std::filesystem::path FPath;
};
