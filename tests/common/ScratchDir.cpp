/*
 * Gives tests a directory of their own and writes files into it byte for byte, with names and
 * returned paths as UTF-8 text.
 */
#include "common/ScratchDir.h"

#include <fstream>
#include <random>
#include <stdexcept>

std::string Utf8Path(const std::filesystem::path& Path) {
    const std::u8string Utf8 = Path.u8string();
    return std::string(Utf8.begin(), Utf8.end());
}

void WriteBytes(const std::filesystem::path& Path, const std::string& Bytes) {
    std::ofstream Out(Path, std::ios::binary);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + Path.string());
}

TScratchDir::TScratchDir() {
    std::random_device Random;
    for (;;) {
        FPath = std::filesystem::temp_directory_path() / ("qf_test_" + std::to_string(Random()));
        // The call returns false when the directory already exists, so a name in use only leads to
        // another try; other failures throw and end the loop.
        if (std::filesystem::create_directory(FPath))
            return;
    }
}

TScratchDir::~TScratchDir() {
    // With an error code a failed removal is not thrown, which would end the process from a
    // destructor.
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
}

std::string TScratchDir::Write(const std::string& Name, const std::string& Bytes) const {
    const std::filesystem::path File = FPath / std::u8string(Name.begin(), Name.end());
    WriteBytes(File, Bytes);
    return Utf8Path(File);
}
