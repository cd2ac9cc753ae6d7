/*
 * Finds sections and keys in an ini text held in memory and splits record lines into fields.
 * SetText first brings the text to CR LF line breaks, which the later scans rely on. Nothing is
 * indexed: each lookup scans from the start and moves the reading position shared through FText,
 * so a caller must not expect that position to survive another lookup. Positions count from 1, and
 * 0 means not found. Line numbers go through FileLine, which takes back the breaks that form feeds
 * added.
 */
#include "recipes/LCLAnIniFile.h"

#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"
#include "support/LCLTextFileInString.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

const std::string CrLf = "\r\n";
const std::string LineBlanks = " \r\n";

bool IsLineBreakChar(char C) {
    return C == '\r' || C == '\n' || C == '\f';
}

// Hand-edited files come with any line ends; every break that is not CR LF becomes one, so all
// the scans below see the one form they were written for. FormFeedEnds gets the lines (1-based)
// that a form feed ended.
std::string NormalizeLineBreaks(std::string Text, std::vector<std::int32_t>& FormFeedEnds) {
    // Cleared before the early return too, so a text without form feeds doesn't inherit the lines
    // of the one loaded before.
    FormFeedEnds.clear();
    bool AllCrLf = true;
    for (std::size_t i = 0; i < Text.size() && AllCrLf; ++i) {
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        else if (IsLineBreakChar(Text[i]))
            AllCrLf = false;
    }
    if (AllCrLf)
        return Text;
    std::string Result;
    Result.reserve(Text.size() + Text.size() / 16 + 2);
    std::int32_t Line = 1;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (!IsLineBreakChar(Text[i])) {
            Result += Text[i];
            continue;
        }
        // Line is still the number of the line being ended: "a\fb\nc" records 1 and becomes three
        // lines.
        if (Text[i] == '\f')
            FormFeedEnds.push_back(Line);
        // The LF of a CR LF pair is skipped, or the pair would count as two breaks.
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        Result += CrLf;
        ++Line;
    }
    return Result;
}

std::int32_t CountCrLf(std::string_view Text) {
    std::int32_t Count = 0;
    for (std::size_t At = Text.find(CrLf); At != std::string_view::npos; At = Text.find(CrLf, At + 2))
        ++Count;
    return Count;
}

// The line starts with the section's header, the case of Latin letters aside.
bool IsHeaderLine(const std::string& Line, const std::string& Header) {
    // Only the start is compared, so "[Items] note" matches the header "[Items]". The closing
    // bracket in Header keeps "[Items2]" from matching.
    return Line.size() >= Header.size() &&
           SameIgnoringAsciiCase(std::string_view(Line).substr(0, Header.size()), Header);
}

RIniValueListElement ParseField(std::string_view Part) {
    Part = TrimControlsAndBlanks(Part);
    // Only the first colon splits: "Time: 10:30" gives the name "Time" and the value "10:30".
    // Without a colon the whole part is the name.
    const std::size_t Colon = Part.find(':');
    if (Colon == std::string_view::npos)
        return {std::string(Part), std::string()};
    // The field is trimmed at both ends already: trimming its two halves trims around the colon.
    return {std::string(TrimControlsAndBlanks(Part.substr(0, Colon))),
            std::string(TrimControlsAndBlanks(Part.substr(Colon + 1)))};
}

// A record has at least one field, and a trailing semicolon adds an empty one: "a:1;" gives two
// fields.
AIniValueListElements ParseRecordLine(std::string_view Line) {
    AIniValueListElements Record;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t Semicolon = Line.find(';', Start);
        if (Semicolon == std::string_view::npos) {
            Record.push_back(ParseField(Line.substr(Start)));
            return Record;
        }
        Record.push_back(ParseField(Line.substr(Start, Semicolon - Start)));
        Start = Semicolon + 1;
    }
}

} // namespace

TAnIniFile::TAnIniFile() : FText(std::make_unique<TTextFileInString>()) {}

TAnIniFile::~TAnIniFile() = default;

bool TAnIniFile::LoadFromFile(const std::string& FileName) {
    const bool Result = FText->LoadFromFile(FileName);
    // The loaded text is moved out and put back through SetText, so a file gets the same clean-up
    // as text set directly.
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
    FText->SetText(NormalizeLineBreaks(std::move(Text), FFormFeedEnds));
}

const std::string& TAnIniFile::Text() const {
    return FText->Data;
}

// Offset counts from 0 and TextLineAt from 1, hence the + 1.
std::int32_t TAnIniFile::LineOfOffset(std::size_t Offset) const {
    return FileLine(TextLineAt(static_cast<std::int32_t>(Offset) + 1));
}

std::int32_t TAnIniFile::TextLineAt(std::int32_t Position) const {
    // Counting '\n' alone is enough, because after SetText each one belongs to a CR LF.
    const auto End = FText->Data.begin() + (Position - 1);
    return 1 + static_cast<std::int32_t>(std::count(FText->Data.begin(), End, '\n'));
}

std::int32_t TAnIniFile::FileLine(std::int32_t TextLine) const {
    const auto Before = std::lower_bound(FFormFeedEnds.begin(), FFormFeedEnds.end(), TextLine);
    return TextLine - static_cast<std::int32_t>(Before - FFormFeedEnds.begin());
}

// Gives the position just after the first matching header line, where the section's body starts,
// or 0 without a match.
std::int32_t TAnIniFile::LocateSection(const std::string& Section) {
    if (FText->Size() == 0)
        return 0;
    const std::string Header = "[" + Section + "]";
    FText->Position = 1;
    while (!FText->IsEOF()) {
        if (IsHeaderLine(FText->ReadLine(), Header))
            return FText->Position;
    }
    return 0;
}

std::vector<std::int32_t> TAnIniFile::HeaderLines(const std::string& Section) {
    std::vector<std::int32_t> Lines;
    const std::string Header = "[" + Section + "]";
    FText->Position = 1;
    std::int32_t TextLine = 1;
    for (; !FText->IsEOF(); ++TextLine)
        if (IsHeaderLine(FText->ReadLine(), Header))
            Lines.push_back(FileLine(TextLine));
    return Lines;
}

std::int32_t TAnIniFile::LocateKey(const std::string& Section, const std::string& Key) {
    const std::int32_t BodyStart = LocateSection(Section);
    if (BodyStart == 0)
        return 0;
    FText->Position = BodyStart;
    while (!FText->IsEOF()) {
        // Taken before ReadLine moves the position on, since the caller needs the start of the
        // line.
        const std::int32_t LineStart = FText->Position;
        const std::string Line = FText->ReadLine();
        if (Line.empty())
            continue;
        // The next header ends the search, so a key of a later section is never returned for this
        // one.
        if (Line[0] == '[')
            return 0;
        // The key is compared exactly, case and blanks included. A line without '=' counts as a
        // key in full, and ReadString then gives an empty value for it.
        const std::string LineKey = IsContentLine(Line) ? Line.substr(0, Line.find('=')) : std::string();
        if (LineKey == Key)
            return LineStart;
    }
    return 0;
}

std::string TAnIniFile::ReadString(const std::string& Section, const std::string& Key) {
    const std::int32_t LineStart = LocateKey(Section, Key);
    if (LineStart == 0)
        return {};
    const std::string Line = FText->ReadLineAt(LineStart);
    // The value starts after the first '=', so "A=b=c" gives "b=c".
    const std::size_t Equals = Line.find('=');
    return Equals == std::string::npos ? std::string() : Line.substr(Equals + 1);
}

std::int32_t TAnIniFile::KeyLine(const std::string& Section, const std::string& Key) {
    const std::int32_t LineStart = LocateKey(Section, Key);
    return LineStart == 0 ? 0 : FileLine(TextLineAt(LineStart));
}

// BodyStart is handed back so that ReadSection can turn line indexes within the body into lines of
// the file.
std::string TAnIniFile::ReadSectionText(const std::string& Section, std::int32_t& BodyStart) {
    BodyStart = LocateSection(Section);
    if (BodyStart == 0)
        return {};
    FText->Position = BodyStart;
    // One past the last position, for a section that no other header follows.
    std::int32_t BodyEnd = FText->Size() + 1;
    while (!FText->IsEOF()) {
        const std::int32_t LineStart = FText->Position;
        const std::string Line = FText->ReadLine();
        if (!Line.empty() && Line[0] == '[') {
            BodyEnd = LineStart;
            break;
        }
    }
    return FText->Data.substr(static_cast<std::size_t>(BodyStart - 1),
                              static_cast<std::size_t>(BodyEnd - BodyStart));
}

void TAnIniFile::ReadSection(const std::string& Section, AIniValueList& List) {
    std::int32_t BodyStart = 0;
    ParseSectionText(ReadSectionText(Section, BodyStart), List);
}

void TAnIniFile::ReadSection(const std::string& Section, AIniValueList& List,
                             std::vector<std::int32_t>& Lines) {
    std::int32_t BodyStart = 0;
    ParseSectionText(ReadSectionText(Section, BodyStart), List, &Lines);
    // This also covers a missing section, where BodyStart is 0 and no valid position for
    // TextLineAt.
    if (Lines.empty())
        return;
    const std::int32_t BodyLine = TextLineAt(BodyStart);
    for (std::int32_t& Line : Lines)
        Line = FileLine(BodyLine + Line);
}

void ParseSectionText(const std::string& Text, AIniValueList& List, std::vector<std::int32_t>* LineIndexes) {
    List.clear();
    if (LineIndexes != nullptr)
        LineIndexes->clear();
    // Walked by index rather than by cutting lines off the front, which would copy the rest of
    // the section once per line.
    const std::string Body = TrimChars(Text, LineBlanks);
    if (Body.empty())
        return;
    // Trimming dropped any blank lines at the front, so their breaks are counted here to keep
    // indexes relative to Text. Body isn't empty, so the search always finds a character.
    std::int32_t LineIndex = CountCrLf(std::string_view(Text).substr(0, Text.find_first_not_of(LineBlanks)));
    std::size_t Pos = 0;
    while (Pos < Body.size()) {
        std::size_t LineEnd = Body.find(CrLf, Pos);
        // When no CR LF is left, this sum wraps around harmlessly and is replaced below.
        std::size_t Next = LineEnd + CrLf.size();
        if (LineEnd == std::string::npos) {
            LineEnd = Body.size();
            Next = LineEnd;
        }
        const std::string_view Line(Body.data() + Pos, LineEnd - Pos);
        if (IsContentLine(Line)) {
            List.push_back(ParseRecordLine(Line));
            if (LineIndexes != nullptr)
                LineIndexes->push_back(LineIndex);
        }
        // Skips blank lines and also the next line's leading spaces, so an indented comment is
        // still recognized. Tabs aren't in LineBlanks and stay.
        Pos = Body.find_first_not_of(LineBlanks, Next);
        if (Pos == std::string::npos)
            break;
        // Counting starts at LineEnd to include the break that ends this line: in "a\r\n\r\nb" the
        // record b gets index 2.
        LineIndex += CountCrLf(std::string_view(Body).substr(LineEnd, Pos - LineEnd));
    }
}

// The marks count only at the very start of the line. A single '/' doesn't make a comment.
bool IsContentLine(std::string_view Line) {
    if (Line.empty() || Line[0] == ';' || Line[0] == '#')
        return false;
    return !(Line.size() >= 2 && Line[0] == '/' && Line[1] == '/');
}

// Cuts the head off S: "a;b;c" split at ";" leaves "a" in Head and "b;c" in S. Without Sep, Head
// takes everything and S ends up empty, so repeated calls use S up.
void SplitAtFirst(std::string& S, const std::string& Sep, std::string& Head) {
    const std::size_t Found = S.find(Sep);
    if (Found == std::string::npos) {
        Head = std::move(S);
        S.clear();
        return;
    }
    Head = S.substr(0, Found);
    S.erase(0, Found + Sep.size());
}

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
    return C >= '0' && C <= '9';
}

bool IsIntegerText(const std::string& S) {
    // The comparison below then rejects both an empty string and a lone '-'.
    const std::size_t First = !S.empty() && S[0] == '-' ? 1 : 0;
    if (First == S.size())
        return false;
    for (std::size_t i = First; i < S.size(); ++i)
        if (!IsDigitChar(S[i]))
            return false;
    return true;
}

bool IsFloatText(const std::string& S) {
    if (S == "NAN")
        return true;
    const std::size_t First = !S.empty() && S[0] == '-' ? 1 : 0;
    if (First == S.size())
        return false;
    // Read on each call, so the answer follows the current setting: with ',' as separator "1,5"
    // passes and "1.5" doesn't.
    const char Separator = ProcessNumberFormat().DecimalSeparator;
    bool SeparatorSeen = false;
    for (std::size_t i = First; i < S.size(); ++i) {
        if (S[i] == Separator && !SeparatorSeen)
            SeparatorSeen = true;
        else if (!IsDigitChar(S[i]))
            return false;
    }
    return true;
}
