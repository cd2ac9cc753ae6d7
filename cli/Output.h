#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// Output shared by the commands of quillforge-cli.

// A field of tab-separated output, kept to one field of one line whatever it holds: a backslash, a
// tab, a carriage return and a line feed are written as \\, \t, \r and \n.
void AppendTsvField(std::string& Out, std::string_view Field);
extern const char* const TsvEscapesHelp;

// Fractions in text for people take a comma, as config.ini does and as the window shows them in
// Russian regional settings; the same on every machine, whatever its regional settings, so that a
// listing reads alike everywhere and --done takes back what the table printed. Machine formats (tsv,
// json) keep a point.
constexpr char TextDecimalSeparator = ',';
extern const char* const NumbersHelp;

// Text gathered in large pieces before it goes to Stream: a list of a million lines written field by
// field through the stream would take longer than its calculation. What is gathered goes out when
// it has grown large, on Flush and at the end of the object's life. Everything the commands print
// goes through here, so that a write that fails is seen at once: one that meets a closed pipe ends the
// process there (see EndOnClosedOutput), any other is remembered for FinishStandardOutput.
class TOutputBuffer final {
public:
    explicit TOutputBuffer(std::ostream& Stream);
    ~TOutputBuffer();
    TOutputBuffer(const TOutputBuffer&) = delete;
    TOutputBuffer& operator=(const TOutputBuffer&) = delete;

    // The text gathered so far, to append to; call EndLine after each line.
    std::string& Text() { return FText; }
    void EndLine();
    void Flush();
    // Writes whole lines gathered elsewhere in a large piece, after the text gathered so far.
    void Write(std::string_view Lines);

private:
    std::ostream& FStream;
    std::string FText;
};

// Text written to standard output through a TOutputBuffer.
void WriteStandardOutput(std::string_view Text);

// The exit status once everything is written: Status, unless standard output could not take all of
// it (a full disk), which is then reported on standard error and gives 1. A command must never report
// success for output that was lost.
int FinishStandardOutput(int Status);

// Standard output's reader has gone, as after `quillforge-cli ... | head`: whatever is left to print
// can reach nobody, so the process ends at once, saying nothing, with the status a shell shows for a
// Unix tool that SIGPIPE ended (ExitClosedOutput). The same on Windows, where no such signal exists.
[[noreturn]] void EndOnClosedOutput();
extern const char* const ClosedOutputHelp;
