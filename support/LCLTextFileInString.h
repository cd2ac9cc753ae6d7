#pragma once

#include "support/LCLFileInString.h"

#include <cstdint>
#include <string>

// A whole text in memory with a read position, read line by line. Lines end at CR LF, CR, LF or FF.
class TTextFileInString final : public TFileInString {
public:
    TTextFileInString() = default;
    ~TTextFileInString() override;

    // As inherited; Position is 1 afterwards in every case.
    bool LoadFromFile(const std::string& FileName) override;
    // Takes Text as the content, as if it had been loaded from a file.
    void SetText(std::string Text);

    // The line that starts at Pos, without its line break; empty for a Pos outside 1..Size + 1.
    std::string ReadLineAt(std::int32_t Pos) const;
    // The line at Position; Position moves past it and its line break.
    std::string ReadLine();
    // True when Position has reached the end; a Position beyond it is set back to the end.
    bool IsEOF();

    // The 1-based position of the next byte to read; Size + 1 is the end.
    std::int32_t Position = 1;
};
