#include "support/LCLTextFileInString.h"

#include <cstddef>
#include <utility>

namespace {

bool IsLineBreak(char C) {
    return C == '\r' || C == '\n' || C == '\f';
}

} // namespace

TTextFileInString::~TTextFileInString() = default;

bool TTextFileInString::LoadFromFile(const std::string& FileName) {
    const bool Result = TFileInString::LoadFromFile(FileName);
    Position = 1;
    return Result;
}

void TTextFileInString::SetText(std::string Text) {
    Data = std::move(Text);
    Position = 1;
}

std::string TTextFileInString::ReadLineAt(std::int32_t Pos) const {
    if (Pos < 1 || Pos > Size())
        return {};
    const auto Start = static_cast<std::size_t>(Pos - 1);
    const auto Limit = static_cast<std::size_t>(Size());
    std::size_t End = Start;
    while (End < Limit && !IsLineBreak(Data[End]))
        ++End;
    return Data.substr(Start, End - Start);
}

std::string TTextFileInString::ReadLine() {
    // A position before the text reads from its start, so a loop until IsEOF still ends.
    if (Position < 1)
        Position = 1;
    if (Position > Size())
        return {};

    std::string Line = ReadLineAt(Position);
    Position += static_cast<std::int32_t>(Line.size());

    // A CR counts as a pair only with an LF after it: a lone CR is a line break of its own, and
    // the byte after it starts the next line instead of being swallowed.
    const std::int32_t Remaining = Size() - Position + 1;
    if (Remaining >= 2 && Data[static_cast<std::size_t>(Position - 1)] == '\r' &&
        Data[static_cast<std::size_t>(Position)] == '\n')
        Position += 2;
    else if (Remaining >= 1)
        Position += 1;
    return Line;
}

bool TTextFileInString::IsEOF() {
    const std::int32_t End = Size() + 1;
    if (Position >= End) {
        Position = End;
        return true;
    }
    return false;
}
