// The ini reader and the line reading beneath it on arbitrary bytes, checked against a plain
// restatement of their rules: the reader walks the text by index for speed, the restatement cuts
// lines off the front as the rules read. The lines of the file it gives for keys, headers and records
// are checked against a plain count of the line breaks an editor shows.

#include "fuzz/FuzzCheck.h"
#include "recipes/LCLAnIniFile.h"
#include "support/LCLTextFileInString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string CrLf = "\r\n";
const std::string LineBlanks = " \r\n";

std::string FieldBlanks() {
    std::string Chars;
    for (int C = 0; C <= 32; ++C)
        Chars += static_cast<char>(C);
    return Chars;
}

RIniValueListElement ReferenceField(const std::string& Part) {
    static const std::string Blanks = FieldBlanks();
    std::string Rest = TrimChars(Part, Blanks);
    const bool HasColon = Rest.find(':') != std::string::npos;
    std::string Name;
    SplitAtFirst(Rest, ":", Name);
    return {TrimRightChars(Name, Blanks), HasColon ? TrimLeftChars(Rest, Blanks) : std::string()};
}

AIniValueList ReferenceParse(const std::string& Text) {
    AIniValueList List;
    std::string Rest = TrimChars(Text, LineBlanks);
    while (!Rest.empty()) {
        std::string Line;
        SplitAtFirst(Rest, CrLf, Line);
        Rest = TrimLeftChars(Rest, LineBlanks);
        if (!IsContentLine(Line))
            continue;
        AIniValueListElements Record;
        bool More = true;
        while (More) {
            More = Line.find(';') != std::string::npos;
            std::string Part;
            SplitAtFirst(Line, ";", Part);
            Record.push_back(ReferenceField(Part));
        }
        List.push_back(Record);
    }
    return List;
}

// The lines of the text with every CR LF, lone CR, lone LF and FF as one line break. FileLines, when
// given, gets the line of the file each starts on: an editor shows a form feed inside a line.
std::vector<std::string> ReferenceLines(const std::string& Text,
                                        std::vector<std::int32_t>* FileLines = nullptr) {
    std::vector<std::string> Lines(1);
    std::vector<std::int32_t> Numbers{1};
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char C = Text[i];
        if (C != '\r' && C != '\n' && C != '\f') {
            Lines.back() += C;
            continue;
        }
        if (C == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        Lines.emplace_back();
        Numbers.push_back(Numbers.back() + (C == '\f' ? 0 : 1));
    }
    if (Lines.back().empty())
        Lines.pop_back();
    if (FileLines != nullptr)
        *FileLines = Numbers;
    return Lines;
}

char UpperAscii(char C) {
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

bool IsHeaderOf(const std::string& Line, const std::string& Section) {
    const std::string Header = "[" + Section + "]";
    if (Line.size() < Header.size() || Line[0] != '[')
        return false;
    for (std::size_t i = 0; i < Header.size(); ++i)
        if (UpperAscii(Line[i]) != UpperAscii(Header[i]))
            return false;
    return true;
}

// The body of the first header of Section; false when there is no such header. BodyStart gets the
// index of the body's first line.
bool ReferenceBody(const std::vector<std::string>& Lines, const std::string& Section,
                   std::vector<std::string>& Body, std::size_t& BodyStart) {
    Body.clear();
    std::size_t i = 0;
    while (i < Lines.size() && !IsHeaderOf(Lines[i], Section))
        ++i;
    BodyStart = i + 1;
    if (i == Lines.size())
        return false;
    for (++i; i < Lines.size() && (Lines[i].empty() || Lines[i][0] != '['); ++i)
        Body.push_back(Lines[i]);
    return true;
}

// The value of the key, and the index of the line it comes from in Line (the number of lines when
// there is none).
std::string ReferenceReadString(const std::vector<std::string>& Lines, const std::string& Section,
                                const std::string& Key, std::size_t& Line) {
    std::vector<std::string> Body;
    std::size_t BodyStart = 0;
    ReferenceBody(Lines, Section, Body, BodyStart);
    Line = Lines.size();
    for (std::size_t k = 0; k < Body.size(); ++k) {
        const std::string& Text = Body[k];
        if (Text.empty())
            continue;
        const std::size_t Equals = Text.find('=');
        const std::string LineKey = IsContentLine(Text) ? Text.substr(0, Equals) : std::string();
        if (LineKey == Key) {
            Line = BodyStart + k;
            return Equals == std::string::npos ? std::string() : Text.substr(Equals + 1);
        }
    }
    return {};
}

// The records of the section, and in RecordLines the line of the file of each: a line whose text,
// without the spaces before it, is a content line.
AIniValueList ReferenceReadSection(const std::vector<std::string>& Lines,
                                   const std::vector<std::int32_t>& FileLines, const std::string& Section,
                                   std::vector<std::int32_t>& RecordLines) {
    std::vector<std::string> Body;
    std::size_t BodyStart = 0;
    ReferenceBody(Lines, Section, Body, BodyStart);
    std::string Text;
    RecordLines.clear();
    for (std::size_t k = 0; k < Body.size(); ++k) {
        Text += Body[k] + CrLf;
        if (IsContentLine(TrimLeftChars(Body[k], " ")))
            RecordLines.push_back(FileLines[BodyStart + k]);
    }
    return ReferenceParse(Text);
}

std::vector<std::int32_t> ReferenceHeaderLines(const std::vector<std::string>& Lines,
                                               const std::vector<std::int32_t>& FileLines,
                                               const std::string& Section) {
    std::vector<std::int32_t> Headers;
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (IsHeaderOf(Lines[i], Section))
            Headers.push_back(FileLines[i]);
    return Headers;
}

bool SameList(const AIniValueList& A, const AIniValueList& B) {
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (A[i].size() != B[i].size())
            return false;
        for (std::size_t k = 0; k < A[i].size(); ++k)
            if (A[i][k].Name != B[i][k].Name || A[i][k].Value != B[i][k].Value)
                return false;
    }
    return true;
}

bool IsBlank(char C) {
    return static_cast<unsigned char>(C) <= 32;
}

void CheckListShape(const AIniValueList& List) {
    for (const AIniValueListElements& Record : List) {
        FuzzCheck(!Record.empty(), "every record has a field");
        for (const RIniValueListElement& Field : Record) {
            for (const std::string* Text : {&Field.Name, &Field.Value}) {
                FuzzCheck(Text->empty() || (!IsBlank(Text->front()) && !IsBlank(Text->back())),
                          "field names and values are trimmed");
                FuzzCheck(Text->find(';') == std::string::npos, "no ';' inside a field");
            }
            FuzzCheck(Field.Name.find(':') == std::string::npos, "the first ':' ends the name");
        }
    }
}

// A name between the last '[' and the ']' after it, so that sections other than the program's
// own are looked up too, in whatever letter case the input spells them.
std::string SectionNameFrom(const std::string& Text) {
    const std::size_t Open = Text.rfind('[');
    if (Open == std::string::npos)
        return "Main";
    const std::size_t Close = Text.find(']', Open);
    return Text.substr(Open + 1, Close == std::string::npos ? std::string::npos : Close - Open - 1);
}

std::string KeyFrom(const std::string& Text) {
    const std::size_t Equals = Text.rfind('=');
    if (Equals == std::string::npos)
        return "FormatName";
    const std::size_t LineStart = Text.find_last_of("\r\n\f", Equals);
    return Text.substr(LineStart == std::string::npos ? 0 : LineStart + 1,
                       Equals - (LineStart == std::string::npos ? 0 : LineStart + 1));
}

// The line reading beneath the reader, on the raw bytes: every break form ends a line, every
// ReadLine moves on, and ReadLineAt sees the line ReadLine is about to give.
void CheckLineReading(const std::string& Text, const std::vector<std::string>& Lines) {
    TTextFileInString File;
    File.SetText(Text);
    std::size_t Count = 0;
    while (!File.IsEOF()) {
        const std::int32_t Before = File.Position;
        const std::string Ahead = File.ReadLineAt(Before);
        const std::string Line = File.ReadLine();
        FuzzCheck(File.Position > Before, "ReadLine moves on");
        FuzzCheck(Ahead == Line, "ReadLineAt gives the next line");
        FuzzCheck(Count < Lines.size() && Line == Lines[Count], "lines end at CR LF, CR, LF or FF");
        ++Count;
    }
    FuzzCheck(Count == Lines.size(), "every line is read");
    FuzzCheck(File.Position == File.Size() + 1, "reading stops at the end");

    const auto Size = static_cast<std::int32_t>(Text.size());
    for (std::int32_t From : {0, 1, Size / 2, Size, Size + 1}) {
        for (std::int32_t Count32 : {0, 1, Size - From, Size - From + 1}) {
            const std::string Part = File.Substring(From, Count32);
            const bool Inside = From >= 1 && Count32 >= 0 && From + Count32 <= Size + 1;
            FuzzCheck(Part == (Inside ? Text.substr(static_cast<std::size_t>(From - 1),
                                                    static_cast<std::size_t>(Count32))
                                      : std::string()),
                      "Substring gives the whole range or nothing");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);

    AIniValueList Parsed;
    ParseSectionText(Text, Parsed);
    FuzzCheck(SameList(Parsed, ReferenceParse(Text)), "ParseSectionText follows the line-cutting rules");
    CheckListShape(Parsed);

    CheckLineReading(Text, ReferenceLines(Text));

    TAnIniFile Ini;
    Ini.SetText(Text);
    // The ini reader drops a leading UTF-8 byte order mark, which Notepad wrote; the line reader keeps it.
    std::vector<std::int32_t> FileLines;
    const std::string IniText = Text.starts_with("\xEF\xBB\xBF") ? Text.substr(3) : Text;
    const std::vector<std::string> Lines = ReferenceLines(IniText, &FileLines);
    const std::string Picked = SectionNameFrom(Text);
    for (const std::string& Section : {std::string("Main"), std::string("Reagents"), std::string("Recipes"),
                                       std::string("RecipesRegs"), std::string(), Picked}) {
        for (const std::string& Key :
             {std::string("FormatName"), std::string("FormatVersion"), std::string(), KeyFrom(Text)}) {
            const std::string Value = Ini.ReadString(Section, Key);
            std::size_t KeyLine = 0;
            FuzzCheck(Value == ReferenceReadString(Lines, Section, Key, KeyLine),
                      "ReadString follows the rules");
            FuzzCheck(Value.find_first_of("\r\n\f") == std::string::npos, "a value is one line");
            FuzzCheck(Ini.KeyLine(Section, Key) == (KeyLine < Lines.size() ? FileLines[KeyLine] : 0),
                      "KeyLine gives the line ReadString reads");
        }
        AIniValueList List;
        Ini.ReadSection(Section, List);
        std::vector<std::int32_t> RecordLines;
        FuzzCheck(SameList(List, ReferenceReadSection(Lines, FileLines, Section, RecordLines)),
                  "ReadSection follows the rules");
        CheckListShape(List);
        AIniValueList Numbered;
        std::vector<std::int32_t> NumberedLines;
        Ini.ReadSection(Section, Numbered, NumberedLines);
        FuzzCheck(SameList(Numbered, List) && NumberedLines == RecordLines,
                  "every record has its line of the file");
        FuzzCheck(Ini.HeaderLines(Section) == ReferenceHeaderLines(Lines, FileLines, Section),
                  "HeaderLines finds every header of the section");
    }
    return 0;
}
