#include "recipes/QFR_Settings.h"

#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "recipes/LCLAnIniFile.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const std::string KnownFormatName = "quillforge_ini";
constexpr std::int32_t NewestFormatVersion = 1;

// The end of a record's messages: its section and its position there. The text is made only for a
// message, which most records never have.
class TRecordWhere final {
public:
    TRecordWhere(const char* Section, std::size_t Index) : FSection(Section), FIndex(Index) {}

    std::string Text() const {
        return std::string(" в секции [") + FSection + "], строка секции: " + std::to_string(FIndex);
    }

private:
    const char* const FSection;
    const std::size_t FIndex;
};

// The reports of one load: every problem goes to the sink, or to the observer of a checking load
// with the place it is about, and makes the load fail.
class TLoadReport final {
public:
    TLoadReport(const TMessageSink& Sink, const std::string& FileName, TQFR_LoadObserver* Observer)
        : FSink(Sink), FFileName(FileName), FObserver(Observer) {}

    bool Ok() const { return FOk; }
    // What the next messages are about.
    void At(RConfigPlace Place) { FPlace = std::move(Place); }

    void Fail(const std::string& Text) {
        FOk = false;
        if (FObserver != nullptr)
            FObserver->Problem(FPlace, Text);
        else if (FSink)
            FSink(Text);
    }

    void CannotOpen() { Fail("Не удалось открыть файл " + FFileName + " с настройками программы."); }
    void CannotRead(const std::string& Reason) {
        Fail("Не удалось прочитать файл " + FFileName + " с настройками программы: " + Reason + ".");
    }
    void NotUtf8(std::int32_t Line) {
        Fail("Файл " + FFileName + " сохранён не в кодировке UTF-8 (первая такая строка: " +
             std::to_string(Line) + "): названия в нём не прочитать. Сохраните файл в кодировке UTF-8.");
    }
    void UnknownFormat() {
        Fail("Не удалось открыть файл " + FFileName + " с настройками программы. Неизвестный формат файла.");
    }
    void UnknownVersion(const std::string& VersionText) {
        Fail("Формат файла " + FFileName + " имеет неизвестную версию " + VersionText +
             ". Возможно, вам следует установить более новую версию данной программы.");
    }
    void NoVersion() {
        Fail("Не указано значение элемента FormatVersion в структуре файла " + FFileName +
             " в секции [Main]");
    }
    void VersionNotInteger() {
        Fail("Неправильное значение (должно быть целочисленное) элемента FormatVersion в структуре файла " +
             FFileName + " в секции [Main]");
    }
    void UnknownField(const std::string& Field, const TRecordWhere& Where) {
        Fail("Неизвестный элемент " + Field + " в структуре файла " + FFileName + Where.Text());
    }
    void EmptyRecord(const TRecordWhere& Where) {
        Fail("Ошибка в структуре файла " + FFileName + Where.Text());
    }
    void NotInteger(const std::string& Field, const TRecordWhere& Where) {
        Fail("Неправильное значение (должно быть целочисленное) элемента " + Field + " в структуре файла " +
             FFileName + Where.Text());
    }
    void IntegerOutOfRange(const std::string& Field, const TRecordWhere& Where) {
        Fail("Неправильное значение (должно быть целочисленное от -2147483648 до 2147483647) элемента " +
             Field + " в структуре файла " + FFileName + Where.Text());
    }
    void NotFloat(const std::string& Field, const TRecordWhere& Where) {
        Fail("Неправильное значение (должно быть float) элемента " + Field + " в структуре файла " +
             FFileName + Where.Text());
    }
    void NotExact(const std::string& Field, const TRecordWhere& Where) {
        Fail("Неправильное значение (не более 9 знаков после запятой и меньше 1000000000 по модулю) "
             "элемента " +
             Field + " в структуре файла " + FFileName + Where.Text());
    }

private:
    const TMessageSink& FSink;
    const std::string& FFileName;
    TQFR_LoadObserver* const FObserver;
    RConfigPlace FPlace;
    bool FOk = true;
};

// Where Text stops being well-formed UTF-8 (no overlong forms, surrogates or code points beyond
// U+10FFFF), or Text.size() when it never does.
std::size_t FirstInvalidUtf8(std::string_view Text) {
    std::size_t i = 0;
    while (i < Text.size()) {
        const auto Lead = static_cast<unsigned char>(Text[i]);
        std::size_t Length = 0;
        unsigned char Low = 0x80;
        unsigned char High = 0xBF;
        if (Lead < 0x80)
            Length = 1;
        else if (Lead >= 0xC2 && Lead <= 0xDF)
            Length = 2;
        else if (Lead >= 0xE0 && Lead <= 0xEF) {
            Length = 3;
            Low = Lead == 0xE0 ? 0xA0 : 0x80;
            High = Lead == 0xED ? 0x9F : 0xBF;
        } else if (Lead >= 0xF0 && Lead <= 0xF4) {
            Length = 4;
            Low = Lead == 0xF0 ? 0x90 : 0x80;
            High = Lead == 0xF4 ? 0x8F : 0xBF;
        } else
            return i;
        if (i + Length > Text.size())
            return i;
        for (std::size_t k = 1; k < Length; ++k) {
            const auto Byte = static_cast<unsigned char>(Text[i + k]);
            if (Byte < (k == 1 ? Low : 0x80) || Byte > (k == 1 ? High : 0xBF))
                return i;
        }
        i += Length;
    }
    return i;
}

// Sets Target from an integer field, or reports why it cannot.
void ReadIntegerField(const RIniValueListElement& Field, std::int32_t& Target, const TRecordWhere& Where,
                      TLoadReport& Report) {
    if (!IsIntegerText(Field.Value)) {
        Report.NotInteger(Field.Name, Where);
        return;
    }
    // The form check lets any number of digits through; only the conversion knows the range.
    std::int32_t Value = 0;
    const char* const End = Field.Value.data() + Field.Value.size();
    const auto [Ptr, Error] = std::from_chars(Field.Value.data(), End, Value);
    if (Error != std::errc{} || Ptr != End) {
        Report.IntegerOutOfRange(Field.Name, Where);
        return;
    }
    Target = Value;
}

// Sets Target from a float field (decimal comma), or reports why it cannot. "NAN", a lone
// separator and values too large for a double pass the form check but are no usable number.
void ReadFloatField(const RIniValueListElement& Field, double& Target, const TRecordWhere& Where,
                    TLoadReport& Report) {
    const std::optional<double> Value = IsFloatText(Field.Value) ? TryStrToFloat(Field.Value) : std::nullopt;
    if (!Value) {
        Report.NotFloat(Field.Name, Where);
        return;
    }
    Target = *Value;
}

// Sets Target from a percentage that the calculation uses, exactly as written, or reports why it
// cannot: what the form check refuses is no float, and a value beyond the exact frame (more than nine
// decimal places, or nine digits before the comma) cannot be calculated with exactly.
void ReadExactField(const RIniValueListElement& Field, TExactDecimal& Target, const TRecordWhere& Where,
                    TLoadReport& Report) {
    const TExactDecimalText Value =
        IsFloatText(Field.Value) ? TryStrToExactDecimal(Field.Value) : TExactDecimalText{};
    if (Value.Status == TExactDecimalText::TStatus::NotExact)
        Report.NotExact(Field.Name, Where);
    else if (Value.Status != TExactDecimalText::TStatus::Exact)
        Report.NotFloat(Field.Name, Where);
    else
        Target = Value.Value;
}

} // namespace

TQFR_Settings::TQFR_Settings(TMessageSink Sink) : ShowError(std::move(Sink)) {
    Clear();
}

TQFR_Settings::~TQFR_Settings() {
    Clear();
}

void TQFR_Settings::Clear() {
    SetReagentsCount(0);
    SetRecipesCount(0);
}

void TQFR_Settings::InitReagent(std::size_t Index) {
    Reagents.at(Index) = RReagent{};
}

void TQFR_Settings::SetReagentsCount(std::uint32_t Count) {
    // resize() gives new entries the member defaults, which are InitReagent's values.
    Reagents.resize(Count);
}

void TQFR_Settings::SetRecipesCount(std::uint32_t Count) {
    const std::size_t OldCount = Recipes.size();
    Recipes.resize(Count);
    for (std::size_t i = OldCount; i < Recipes.size(); ++i)
        Recipes[i] = std::make_unique<TRecipeInfo>();
}

namespace {

// The desktop program's load tells nobody what it reads.
class TNoLoadObserver final : public TQFR_LoadObserver {
public:
    void FileRead(TAnIniFile&) override {}
    void Problem(const RConfigPlace&, const std::string&) override {}
    void RecipeRead(const RConfigPlace&, const TRecipeInfo&) override {}
    void RowRead(const RConfigPlace&, const std::string&, const RRecipeRegInfo&,
                 const TRecipeInfo*) override {}
};

// One load of config.ini. Without an observer it is the desktop program's load, which ends at the
// first bad record; with one it is a checking load, which reads every record, counts the lines for
// the places of its messages and tells the observer what it finds.
class TConfigLoad final {
public:
    TConfigLoad(TQFR_Settings& Settings, const std::string& FileName, TQFR_LoadObserver* Observer)
        : FSettings(Settings), FFileName(FileName), FChecking(Observer != nullptr),
          FObserver(FChecking ? *Observer : FNoObserver), FReport(Settings.ShowError, FileName, Observer) {}

    bool Run();

private:
    TQFR_Settings& FSettings;
    const std::string& FFileName;
    const bool FChecking;
    TNoLoadObserver FNoObserver;
    TQFR_LoadObserver& FObserver;
    TLoadReport FReport;
    TAnIniFile FIni;
    AIniValueList FList;
    std::vector<std::int32_t> FLines;

    bool Stopped() const { return !FReport.Ok() && !FChecking; }
    bool ReadFormat();
    void ReadReagents();
    // The number of recipe records.
    std::size_t ReadRecipes();
    void ReadRows();
    // The one walk over a section's records: Begin learns how many there are; then, record by record
    // until the load stops, an empty one is reported and ReadRecord(Index, Fields, Where, Place)
    // applies the fields, Where naming the record in messages.
    template <class TBegin, class TReadRecord>
    void ReadSection(const char* Section, const TBegin& Begin, const TReadRecord& ReadRecord);
    // Reports a field no record of the section has.
    void UnknownField(const RIniValueListElement& Field, const TRecordWhere& Where) {
        FReport.UnknownField(Field.Name, Where);
    }
    RConfigPlace MainPlace(const std::string& Key);
    RConfigPlace RecordPlace(const char* Section, std::size_t Index) const;
};

bool TConfigLoad::Run() {
    // The file format fixes the decimal comma, whatever the user's regional settings say.
    const TDecimalSeparatorScope CommaScope(',');
    if (!FIni.LoadFromFile(FFileName)) {
        FReport.CannotOpen();
        return false;
    }
    // A file that is there but may not be read is no file of another format: the system says why.
    if (!FIni.ReadError().empty()) {
        FReport.CannotRead(FIni.ReadError());
        return false;
    }
    // A file from an old editor in Windows-1251 would show every name as replacement characters: it
    // is refused, with the first line that is not UTF-8.
    const std::string& Text = FIni.Text();
    if (const std::size_t Bad = FirstInvalidUtf8(Text); Bad < Text.size()) {
        const std::int32_t Line = FIni.LineOfOffset(Bad);
        FReport.At({"", std::nullopt, Line});
        FReport.NotUtf8(Line);
        return false;
    }
    FObserver.FileRead(FIni);
    if (!ReadFormat())
        return false;
    ReadReagents();
    if (Stopped())
        return false;
    // Without recipes the rows are not read at all, whatever they hold.
    if (ReadRecipes() == 0 || Stopped())
        return FReport.Ok();
    ReadRows();
    return FReport.Ok();
}

// A file of another format or of a newer version is not read further, checking or not.
bool TConfigLoad::ReadFormat() {
    FReport.At(MainPlace("FormatName"));
    if (FIni.ReadString("Main", "FormatName") != KnownFormatName) {
        FReport.UnknownFormat();
        return false;
    }
    const std::string VersionText = FIni.ReadString("Main", "FormatVersion");
    const std::optional<std::int32_t> Version = TryStrToInt(VersionText);
    FReport.At(MainPlace("FormatVersion"));
    if (VersionText.empty())
        FReport.NoVersion();
    else if (!Version)
        FReport.VersionNotInteger();
    else if (*Version > NewestFormatVersion)
        FReport.UnknownVersion(VersionText);
    return FReport.Ok();
}

template <class TBegin, class TReadRecord>
void TConfigLoad::ReadSection(const char* Section, const TBegin& Begin, const TReadRecord& ReadRecord) {
    // Only a checking load needs the lines, and only it pays for counting them.
    if (FChecking)
        FIni.ReadSection(Section, FList, FLines);
    else
        FIni.ReadSection(Section, FList);
    Begin(FList.size());
    for (std::size_t i = 0; i < FList.size() && !Stopped(); ++i) {
        const TRecordWhere Where(Section, i);
        const RConfigPlace Place = RecordPlace(Section, i);
        FReport.At(Place);
        if (FList[i].empty())
            FReport.EmptyRecord(Where);
        ReadRecord(i, FList[i], Where, Place);
    }
}

void TConfigLoad::ReadReagents() {
    ReadSection(
        "Reagents",
        [&](std::size_t Count) {
            if (Count > 0)
                FSettings.SetReagentsCount(static_cast<std::uint32_t>(Count));
        },
        [&](std::size_t i, const AIniValueListElements& Fields, const TRecordWhere& Where,
            const RConfigPlace&) {
            RReagent& Reagent = FSettings.Reagents[i];
            for (const RIniValueListElement& Field : Fields) {
                if (Field.Name == "Name")
                    Reagent.Name = Field.Value;
                else if (Field.Name == "IcoName")
                    Reagent.IcoName = Field.Value;
                else
                    UnknownField(Field, Where);
            }
        });
}

std::size_t TConfigLoad::ReadRecipes() {
    std::size_t Records = 0;
    ReadSection(
        "Recipes",
        [&](std::size_t Count) {
            Records = Count;
            if (Count > 0)
                FSettings.SetRecipesCount(static_cast<std::uint32_t>(Count));
        },
        [&](std::size_t i, const AIniValueListElements& Fields, const TRecordWhere& Where,
            const RConfigPlace& Place) {
            TRecipeInfo& Recipe = *FSettings.Recipes[i];
            for (const RIniValueListElement& Field : Fields) {
                if (Field.Name == "Name")
                    Recipe.Name = Field.Value;
                else if (Field.Name == "ServerType")
                    Recipe.ServerType = Field.Value;
                else if (Field.Name == "TargetItem")
                    Recipe.TargetItem = Field.Value;
                else if (Field.Name == "UpgraderItem")
                    Recipe.UpgraderItem = Field.Value;
                else if (Field.Name == "UpgradeCost")
                    ReadIntegerField(Field, Recipe.UpgradeCost, Where, FReport);
                else
                    UnknownField(Field, Where);
            }
            FObserver.RecipeRead(Place, Recipe);
        });
    return Records;
}

void TConfigLoad::ReadRows() {
    // Rows find their recipe by name, the first recipe of that name winning.
    std::unordered_map<std::string_view, TRecipeInfo*> RecipesByName;
    for (const auto& Recipe : FSettings.Recipes)
        RecipesByName.try_emplace(Recipe->Name, Recipe.get());

    // A row that names no recipe goes to the recipe of the row before it; the first rows of the
    // section have no row before them and belong to a recipe with an empty name, if any.
    std::string RecipeName;
    ReadSection(
        "RecipesRegs", [](std::size_t) {},
        [&](std::size_t, const AIniValueListElements& Fields, const TRecordWhere& Where,
            const RConfigPlace& Place) {
            if (Fields.empty())
                return;
            RRecipeRegInfo Row;
            TRecipeInfo::InitRegInfo(Row);
            for (const RIniValueListElement& Field : Fields) {
                if (Field.Name == "RecipeName")
                    RecipeName = Field.Value;
                else if (Field.Name == "RegName")
                    Row.RegName = Field.Value;
                else if (Field.Name == "CraftPrcnt")
                    ReadExactField(Field, Row.CraftPrcnt, Where, FReport);
                else if (Field.Name == "CritPrcnt")
                    ReadFloatField(Field, Row.CritPrcnt, Where, FReport);
                else if (Field.Name == "UpgradeCost")
                    ReadIntegerField(Field, Row.UpgradeCost, Where, FReport);
                else
                    UnknownField(Field, Where);
            }
            // A row with a bad field is not attached when the load stops at it.
            if (Stopped())
                return;
            const auto Found = RecipesByName.find(RecipeName);
            TRecipeInfo* const Recipe = Found == RecipesByName.end() ? nullptr : Found->second;
            FObserver.RowRead(Place, RecipeName, Row, Recipe);
            if (Recipe == nullptr)
                return;
            Recipe->SetRegsCount(static_cast<std::uint32_t>(Recipe->Regs.size() + 1));
            Recipe->Regs.back() = std::move(Row);
        });
    for (const auto& Recipe : FSettings.Recipes)
        Recipe->SortRegs();
}

// A problem of [Main] points at the key's line, or at the header when the key is missing.
RConfigPlace TConfigLoad::MainPlace(const std::string& Key) {
    RConfigPlace Place{"Main", std::nullopt, 0};
    if (!FChecking)
        return Place;
    Place.Line = FIni.KeyLine("Main", Key);
    if (Place.Line == 0) {
        const std::vector<std::int32_t> Headers = FIni.HeaderLines("Main");
        Place.Line = Headers.empty() ? 0 : Headers.front();
    }
    return Place;
}

RConfigPlace TConfigLoad::RecordPlace(const char* Section, std::size_t Index) const {
    return {Section, Index, FChecking ? FLines.at(Index) : 0};
}

} // namespace

bool TQFR_Settings::LoadFromFile(const std::string& FileName) {
    // Read into a clean holder, so that a second load never adds to the first, and taken over only
    // when accepted: a file that is refused leaves the data that was here.
    TQFR_Settings Loaded(ShowError);
    if (!TConfigLoad(Loaded, FileName, nullptr).Run())
        return false;
    Reagents = std::move(Loaded.Reagents);
    Recipes = std::move(Loaded.Recipes);
    return true;
}

bool TQFR_Settings::LoadFromFile(const std::string& FileName, TQFR_LoadObserver& Observer) {
    Clear();
    return TConfigLoad(*this, FileName, &Observer).Run();
}
