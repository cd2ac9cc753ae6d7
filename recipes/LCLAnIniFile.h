#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TTextFileInString;

// A read-only reader of the program's ini files. Sections are read either as key lines
// (Key=Value, nothing trimmed) or as record lines (Name: Value fields separated by ';').

// One field of a record line.
struct RIniValueListElement {
    std::string Name;
    std::string Value;
};
// One record line: its fields in the order of the line.
using AIniValueListElements = std::vector<RIniValueListElement>;
// One record section: its record lines in file order; comment and blank lines leave no entry.
using AIniValueList = std::vector<AIniValueListElements>;

class TAnIniFile final {
public:
    TAnIniFile();
    ~TAnIniFile();
    TAnIniFile(const TAnIniFile&) = delete;
    TAnIniFile& operator=(const TAnIniFile&) = delete;

    // False only when no file exists at FileName (the text is then empty). Line breaks other
    // than CR LF (LF or CR alone, FF) are read as CR LF, since the file is edited by hand with
    // whatever editor is at hand.
    bool LoadFromFile(const std::string& FileName);
    // Why the last load found a file it could not read, in the system's words; empty when it read it.
    const std::string& ReadError() const;
    // The value of the first line of the section's body whose key is Key; empty when missing.
    std::string ReadString(const std::string& Section, const std::string& Key);
    // The line of the file that ReadString takes its value from; 0 when the key is missing.
    std::int32_t KeyLine(const std::string& Section, const std::string& Key);
    // The section's records; empty when the section is missing or has none.
    void ReadSection(const std::string& Section, AIniValueList& List);
    // As ReadSection; Lines gets the line of the file on which each record stands.
    void ReadSection(const std::string& Section, AIniValueList& List, std::vector<std::int32_t>& Lines);
    // The lines of every header of Section, in file order; only the first one's body is ever read.
    std::vector<std::int32_t> HeaderLines(const std::string& Section);

    // The text as the reader sees it, with line breaks already made CR LF and a UTF-8 byte order
    // mark dropped.
    void SetText(std::string Text);
    const std::string& Text() const;
    // The line of the file that holds the byte at Offset of the text.
    std::int32_t LineOfOffset(std::size_t Offset) const;

private:
    std::unique_ptr<TTextFileInString> FText;
    // The lines of the text that end in a form feed, ascending. The reader breaks lines there, but
    // editors show a form feed inside a line, so such breaks are not counted in line numbers.
    std::vector<std::int32_t> FFormFeedEnds;

    // The text the lines are read from: all of it, or as much as 32-bit positions reach.
    std::string_view WalkedText() const;
    std::int32_t LocateSection(const std::string& Section);
    std::int32_t LocateKey(const std::string& Section, const std::string& Key);
    // A view into the text, valid until the text changes.
    std::string_view ReadSectionText(const std::string& Section, std::int32_t& BodyStart);
    // Line numbers are 1-based. A line of the text is counted by its CR LF breaks, a line of the
    // file by the breaks an editor shows: CR LF, LF and CR alone.
    std::int32_t TextLineAt(std::int32_t Position) const;
    std::int32_t FileLine(std::int32_t TextLine) const;
};

// LineIndexes, when given, gets for each record the number of CR LF in Text before its line.
void ParseSectionText(std::string_view Text, AIniValueList& List,
                      std::vector<std::int32_t>* LineIndexes = nullptr);
bool IsContentLine(std::string_view Line);

// Plain string routines; all compare bytes.
void SplitAtFirst(std::string& S, const std::string& Sep, std::string& Head);
std::string TrimLeftChars(const std::string& S, const std::string& Chars);
std::string TrimRightChars(const std::string& S, const std::string& Chars);
std::string TrimChars(const std::string& S, const std::string& Chars);
bool IsDigitChar(char C);
// An optional '-' and decimal digits only, any number of them.
bool IsIntegerText(const std::string& S);
// "NAN", or an optional '-' and decimal digits with at most one process-wide decimal separator.
bool IsFloatText(const std::string& S);
