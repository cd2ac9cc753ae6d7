/*
 * Finds sections and keys in INI text and splits a section's lines into records of "name:value"
 * fields parted by semicolons. Text enters through SetText, which LoadFromFile also uses; it
 * rewrites each line break as CR LF, and the scans afterwards rely on that form. Lookups walk the
 * text anew each time, and pass places on as byte positions counted from 1, with 0 for "not
 * found". Line numbers are counted in the rewritten text, then turned by FileLine into those of
 * the file. The free functions at the end split and trim strings and test whether they look like
 * numbers.
 */
#include "recipes/LCLAnIniFile.h"

#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"
#include "support/LCLTextFileInString.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

const std::string CrLf = "\r\n";
// What ParseSectionText skips between lines: blank lines and leading spaces, but not tabs.
const std::string LineBlanks = " \r\n";

bool IsLineBreakChar(char C) {
    return C == '\r' || C == '\n' || C == '\f';
}

// Hand-edited files come with any line ends; every break that is not CR LF becomes one, so all
// the scans below see the one form they were written for. FormFeedEnds gets the lines (1-based)
// that a form feed ended.
std::string NormalizeLineBreaks(std::string Text, std::vector<std::int32_t>& FormFeedEnds) {
    // Cleared before the early return, or a text that needs no change would keep the form feeds of
    // the one before.
    FormFeedEnds.clear();
    bool AllCrLf = true;
    for (std::size_t i = 0; i < Text.size() && AllCrLf; ++i) {
        // A CR LF pair is stepped over whole, so an LF that reaches the test below stands alone.
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        else if (IsLineBreakChar(Text[i]))
            AllCrLf = false;
    }
    if (AllCrLf)
        return Text;
    std::string Result;
    // A lone break grows by one byte; this leaves room for one in 16 characters, and a text with
    // more just reallocates.
    Result.reserve(Text.size() + Text.size() / 16 + 2);
    std::int32_t Line = 1;
    // The text between two breaks goes over in one piece.
    std::size_t Copied = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (!IsLineBreakChar(Text[i]))
            continue;
        Result.append(Text, Copied, i - Copied);
        // "a\fb\nc" becomes "a\r\nb\r\nc" with FormFeedEnds {1}.
        if (Text[i] == '\f')
            FormFeedEnds.push_back(Line);
        // CR LF is one break, so its LF must not start another line.
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        Result += CrLf;
        Copied = i + 1;
        ++Line;
    }
    Result.append(Text, Copied);
    return Result;
}

// The lines of a text whose every line break is CR LF, as SetText leaves it, from a byte offset on.
// A line then ends at the CR before the next LF, which memchr finds much faster than a test of every
// byte for each kind of break; the lines are views into the text, which no walk copies.
class TCrLfLines final {
public:
    // From must be the start of a line: Next takes one byte off before the LF it finds and would
    // wrap if that LF came first.
    TCrLfLines(std::string_view Text, std::size_t From) : FText(Text), FNext(From) {}

    bool AtEnd() const { return FNext >= FText.size(); }
    // Where the line Next gives starts.
    std::size_t Offset() const { return FNext; }

    std::string_view Next() {
        const std::size_t Start = FNext;
        const void* const Lf = std::memchr(FText.data() + Start, '\n', FText.size() - Start);
        if (Lf == nullptr) {
            // The last line has no break after it; moving to the end makes AtEnd true.
            FNext = FText.size();
            // Only a text cut short at the 32-bit limit can end in the CR of a pair.
            const std::string_view Last = FText.substr(Start);
            return Last.ends_with('\r') ? Last.substr(0, Last.size() - 1) : Last;
        }
        const auto LfAt = static_cast<std::size_t>(static_cast<const char*>(Lf) - FText.data());
        FNext = LfAt + 1;
        // Leaves out the CR before the LF. In "ab\r\ncd" the LF is at 3, so the line is the two
        // bytes from 0 and the next one starts at 4.
        return FText.substr(Start, LfAt - 1 - Start);
    }

private:
    std::string_view FText;
    std::size_t FNext;
};

std::int32_t CountCrLf(std::string_view Text) {
    std::int32_t Count = 0;
    for (std::size_t At = Text.find(CrLf); At != std::string_view::npos; At = Text.find(CrLf, At + 2))
        ++Count;
    return Count;
}

// The line starts with the section's header, the case of Latin letters aside.
bool IsHeaderLine(std::string_view Line, const std::string& Header) {
    // Header includes the closing bracket, so "[Main]" matches "[main] text" but not "[Mainland]".
    return Line.size() >= Header.size() && SameIgnoringAsciiCase(Line.substr(0, Header.size()), Header);
}

RIniValueListElement ParseField(std::string_view Part) {
    Part = TrimControlsAndBlanks(Part);
    // Only the first colon parts the field: "a:b:c" gives "a" and "b:c".
    const std::size_t Colon = Part.find(':');
    if (Colon == std::string_view::npos)
        return {std::string(Part), std::string()};
    // The field is trimmed at both ends already: trimming its two halves trims around the colon.
    return {std::string(TrimControlsAndBlanks(Part.substr(0, Colon))),
            std::string(TrimControlsAndBlanks(Part.substr(Colon + 1)))};
}

AIniValueListElements ParseRecordLine(std::string_view Line) {
    AIniValueListElements Record;
    Record.reserve(static_cast<std::size_t>(std::count(Line.begin(), Line.end(), ';')) + 1);
    std::size_t Start = 0;
    for (;;) {
        const std::size_t Semicolon = Line.find(';', Start);
        if (Semicolon == std::string_view::npos) {
            // What follows the last semicolon is a field even when empty: "a:1;b;" gives three
            // fields, the last with both halves empty.
            Record.push_back(ParseField(Line.substr(Start)));
            return Record;
        }
        Record.push_back(ParseField(Line.substr(Start, Semicolon - Start)));
        Start = Semicolon + 1;
    }
}

} // namespace

TAnIniFile::TAnIniFile() : FText(std::make_unique<TTextFileInString>()) {}

// Defined here, where TTextFileInString is a complete type, as std::unique_ptr needs to delete it.
TAnIniFile::~TAnIniFile() = default;

bool TAnIniFile::LoadFromFile(const std::string& FileName) {
    const bool Result = FText->LoadFromFile(FileName);
    // Done after a failed load too, so the text and FFormFeedEnds still belong together.
    SetText(std::move(FText->Data));
    return Result;
}

const std::string& TAnIniFile::ReadError() const {
    return FText->ReadError;
}

void TAnIniFile::SetText(std::string Text) {
    // Windows Notepad long began every UTF-8 file with a byte order mark; it is no part of the text,
    // and left in it would hide the first section header.
    if (Text.starts_with("\xEF\xBB\xBF"))
        Text.erase(0, 3);
    // FFormFeedEnds is refilled along with the text it describes; FileLine is wrong for any other
    // text.
    FText->SetText(NormalizeLineBreaks(std::move(Text), FFormFeedEnds));
}

const std::string& TAnIniFile::Text() const {
    return FText->Data;
}

std::int32_t TAnIniFile::LineOfOffset(std::size_t Offset) const {
    // Offset counts from 0 in the rewritten text that Text() returns, not in the file's own bytes.
    return FileLine(TextLineAt(static_cast<std::int32_t>(Offset) + 1));
}

std::int32_t TAnIniFile::TextLineAt(std::int32_t Position) const {
    const auto End = FText->Data.begin() + (Position - 1);
    return 1 + static_cast<std::int32_t>(std::count(FText->Data.begin(), End, '\n'));
}

std::int32_t TAnIniFile::FileLine(std::int32_t TextLine) const {
    const auto Before = std::lower_bound(FFormFeedEnds.begin(), FFormFeedEnds.end(), TextLine);
    return TextLine - static_cast<std::int32_t>(Before - FFormFeedEnds.begin());
}

std::string_view TAnIniFile::WalkedText() const {
    return std::string_view(FText->Data).substr(0, static_cast<std::size_t>(FText->Size()));
}

// Returns where the line after the first matching header starts, since Next has already moved on:
// 6 for section "a" in "[a]\r\nk=1". A header that ends the text gives a position one past the
// end, which reads as an empty body.
std::int32_t TAnIniFile::LocateSection(const std::string& Section) {
    const std::string Header = "[" + Section + "]";
    for (TCrLfLines Lines(WalkedText(), 0); !Lines.AtEnd();)
        if (IsHeaderLine(Lines.Next(), Header))
            return static_cast<std::int32_t>(Lines.Offset()) + 1;
    return 0;
}

// Lists each matching header, so a caller can tell that a section is repeated; LocateSection stops
// at the first.
std::vector<std::int32_t> TAnIniFile::HeaderLines(const std::string& Section) {
    std::vector<std::int32_t> Found;
    const std::string Header = "[" + Section + "]";
    std::int32_t TextLine = 1;
    for (TCrLfLines Lines(WalkedText(), 0); !Lines.AtEnd(); ++TextLine)
        if (IsHeaderLine(Lines.Next(), Header))
            Found.push_back(FileLine(TextLine));
    return Found;
}

std::int32_t TAnIniFile::LocateKey(const std::string& Section, const std::string& Key) {
    const std::int32_t BodyStart = LocateSection(Section);
    if (BodyStart == 0)
        return 0;
    for (TCrLfLines Lines(WalkedText(), static_cast<std::size_t>(BodyStart - 1)); !Lines.AtEnd();) {
        const std::size_t LineStart = Lines.Offset();
        const std::string_view Line = Lines.Next();
        if (Line.empty())
            continue;
        // Any line starting with a bracket ends the section, whatever follows it.
        if (Line[0] == '[')
            return 0;
        // A comment line gets an empty key, and a line without '=' is a key as a whole. Unlike
        // headers, keys are compared with their case and spaces: "Key =1" is not found as "Key".
        const std::string_view LineKey =
            IsContentLine(Line) ? Line.substr(0, Line.find('=')) : std::string_view();
        if (LineKey == Key)
            return static_cast<std::int32_t>(LineStart) + 1;
    }
    return 0;
}

std::string TAnIniFile::ReadString(const std::string& Section, const std::string& Key) {
    const std::int32_t LineStart = LocateKey(Section, Key);
    if (LineStart == 0)
        return {};
    const std::string_view Line = TCrLfLines(WalkedText(), static_cast<std::size_t>(LineStart - 1)).Next();
    const std::size_t Equals = Line.find('=');
    // The value starts after the first '=' and is not trimmed: "k=a=b" gives "a=b". A missing key
    // and an empty value both read as an empty string; KeyLine, which returns 0 for a missing key,
    // tells them apart.
    return Equals == std::string_view::npos ? std::string() : std::string(Line.substr(Equals + 1));
}

std::int32_t TAnIniFile::KeyLine(const std::string& Section, const std::string& Key) {
    const std::int32_t LineStart = LocateKey(Section, Key);
    return LineStart == 0 ? 0 : FileLine(TextLineAt(LineStart));
}

// The view points into FText, so it is good only until the text is next replaced. It is empty for
// a missing section and for one without lines; BodyStart is 0 only for the missing one.
std::string_view TAnIniFile::ReadSectionText(const std::string& Section, std::int32_t& BodyStart) {
    BodyStart = LocateSection(Section);
    if (BodyStart == 0)
        return {};
    const std::string_view Text = WalkedText();
    const auto Start = static_cast<std::size_t>(BodyStart - 1);
    for (TCrLfLines Lines(Text, Start); !Lines.AtEnd();) {
        const std::size_t LineStart = Lines.Offset();
        const std::string_view Line = Lines.Next();
        if (!Line.empty() && Line[0] == '[')
            return Text.substr(Start, LineStart - Start);
    }
    return Text.substr(Start);
}

void TAnIniFile::ReadSection(const std::string& Section, AIniValueList& List) {
    std::int32_t BodyStart = 0;
    // For a missing section the text is empty, and parsing it still clears List.
    ParseSectionText(ReadSectionText(Section, BodyStart), List);
}

void TAnIniFile::ReadSection(const std::string& Section, AIniValueList& List,
                             std::vector<std::int32_t>& Lines) {
    std::int32_t BodyStart = 0;
    ParseSectionText(ReadSectionText(Section, BodyStart), List, &Lines);
    // Also covers a missing section, whose BodyStart of 0 is no position TextLineAt can take.
    if (Lines.empty())
        return;
    const std::int32_t BodyLine = TextLineAt(BodyStart);
    for (std::int32_t& Line : Lines)
        Line = FileLine(BodyLine + Line);
}

// Only CR LF ends a line here, and a line starting with a bracket is parsed like any other, so
// Text should be one section's body as ReadSectionText cuts it.
void ParseSectionText(std::string_view Text, AIniValueList& List, std::vector<std::int32_t>* LineIndexes) {
    List.clear();
    if (LineIndexes != nullptr)
        LineIndexes->clear();
    // Walked by index rather than by cutting lines off the front, which would copy the rest of
    // the section once per line.
    const std::size_t First = Text.find_first_not_of(LineBlanks);
    if (First == std::string_view::npos)
        return;
    const std::string_view Body = Text.substr(First, Text.find_last_not_of(LineBlanks) + 1 - First);
    // Breaks skipped before the first line still count, or the indexes would be too low.
    std::int32_t LineIndex = CountCrLf(Text.substr(0, First));
    std::size_t Pos = 0;
    while (Pos < Body.size()) {
        std::size_t LineEnd = Body.find(CrLf, Pos);
        // When no break is found this sum wraps, which is defined for unsigned values, and the
        // branch below replaces it.
        std::size_t Next = LineEnd + CrLf.size();
        if (LineEnd == std::string_view::npos) {
            LineEnd = Body.size();
            Next = LineEnd;
        }
        const std::string_view Line = Body.substr(Pos, LineEnd - Pos);
        if (IsContentLine(Line)) {
            List.push_back(ParseRecordLine(Line));
            if (LineIndexes != nullptr)
                LineIndexes->push_back(LineIndex);
        }
        // Jumps over blank lines and the next line's leading spaces in one step; after the last
        // line it finds nothing and the loop ends.
        Pos = Body.find_first_not_of(LineBlanks, Next);
        if (Pos == std::string_view::npos)
            break;
        // Counted from LineEnd, so the line's own break is included: "a\r\n\r\nb" moves the index
        // on by 2.
        LineIndex += CountCrLf(Body.substr(LineEnd, Pos - LineEnd));
    }
}

bool IsContentLine(std::string_view Line) {
    // A comment mark counts only as the very first character.
    if (Line.empty() || Line[0] == ';' || Line[0] == '#')
        return false;
    return !(Line.size() >= 2 && Line[0] == '/' && Line[1] == '/');
}

void SplitAtFirst(std::string& S, const std::string& Sep, std::string& Head) {
    const std::size_t Found = S.find(Sep);
    if (Found == std::string::npos) {
        // Without Sep, all of S goes to Head. The clear is needed since a moved-from string holds
        // an unspecified value.
        Head = std::move(S);
        S.clear();
        return;
    }
    Head = S.substr(0, Found);
    // Sep itself is dropped: "a=b=c" split at "=" leaves Head "a" and S "b=c".
    S.erase(0, Found + Sep.size());
}

// Chars is a set of characters, not a prefix; a string made only of them becomes empty.
std::string TrimLeftChars(const std::string& S, const std::string& Chars) {
    const std::size_t First = S.find_first_not_of(Chars);
    return First == std::string::npos ? std::string() : S.substr(First);
}

std::string TrimRightChars(const std::string& S, const std::string& Chars) {
    const std::size_t Last = S.find_last_not_of(Chars);
    return Last == std::string::npos ? std::string() : S.substr(0, Last + 1);
}

std::string TrimChars(const std::string& S, const std::string& Chars) {
    return TrimLeftChars(TrimRightChars(S, Chars), Chars);
}

bool IsDigitChar(char C) {
    // Unlike std::isdigit, this does not depend on the C locale and takes a negative char without
    // undefined behaviour.
    return C >= '0' && C <= '9';
}

bool IsIntegerText(const std::string& S) {
    const std::size_t First = !S.empty() && S[0] == '-' ? 1 : 0;
    // Rejects both an empty string and a lone "-".
    if (First == S.size())
        return false;
    for (std::size_t i = First; i < S.size(); ++i)
        if (!IsDigitChar(S[i]))
            return false;
    // Length is not limited, so true does not mean that the number fits an integer type.
    return true;
}

bool IsFloatText(const std::string& S) {
    if (S == "NAN")
        return true;
    const std::size_t First = !S.empty() && S[0] == '-' ? 1 : 0;
    if (First == S.size())
        return false;
    // The user's separator decides: with a comma "1,5" passes and "1.5" does not.
    const char Separator = ProcessNumberFormat().DecimalSeparator;
    bool SeparatorSeen = false;
    for (std::size_t i = First; i < S.size(); ++i) {
        // A second separator falls through to the digit test and fails there.
        if (S[i] == Separator && !SeparatorSeen)
            SeparatorSeen = true;
        else if (!IsDigitChar(S[i]))
            return false;
    }
    return true;
}
