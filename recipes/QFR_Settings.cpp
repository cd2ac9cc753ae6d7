#include "recipes/QFR_Settings.h"

#include "platform/FileSystem.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "recipes/LCLAnIniFile.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

const std::string KnownFormatName = "quillforge_ini";
constexpr std::int32_t NewestFormatVersion = 1;

// The reports of one load: every problem goes to the sink and makes the load fail.
class TLoadReport final {
public:
    TLoadReport(const TMessageSink& Sink, const std::string& FileName) : FSink(Sink), FFileName(FileName) {}

    bool Ok() const { return FOk; }

    void Fail(const std::string& Text) {
        FOk = false;
        if (FSink)
            FSink(Text);
    }

    void CannotOpen() { Fail("Не удалось открыть файл " + FFileName + " с настройками программы."); }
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
    void UnknownField(const std::string& Field, const std::string& Where) {
        Fail("Неизвестный элемент " + Field + " в структуре файла " + FFileName + Where);
    }
    void EmptyRecord(const std::string& Where) { Fail("Ошибка в структуре файла " + FFileName + Where); }
    void NotInteger(const std::string& Field, const std::string& Where) {
        Fail("Неправильное значение (должно быть целочисленное) элемента " + Field + " в структуре файла " +
             FFileName + Where);
    }
    void IntegerOutOfRange(const std::string& Field, const std::string& Where) {
        Fail("Неправильное значение (должно быть целочисленное от -2147483648 до 2147483647) элемента " +
             Field + " в структуре файла " + FFileName + Where);
    }
    void NotFloat(const std::string& Field, const std::string& Where) {
        Fail("Неправильное значение (должно быть float) элемента " + Field + " в структуре файла " +
             FFileName + Where);
    }

private:
    const TMessageSink& FSink;
    const std::string& FFileName;
    bool FOk = true;
};

std::string RecordPlace(const char* Section, std::size_t Index) {
    return std::string(" в секции [") + Section + "], строка секции: " + std::to_string(Index);
}

// Sets Target from an integer field, or reports why it cannot.
void ReadIntegerField(const RIniValueListElement& Field, std::int32_t& Target, const std::string& Where,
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
void ReadFloatField(const RIniValueListElement& Field, double& Target, const std::string& Where,
                    TLoadReport& Report) {
    const std::optional<double> Value = IsFloatText(Field.Value) ? TryStrToFloat(Field.Value) : std::nullopt;
    if (!Value) {
        Report.NotFloat(Field.Name, Where);
        return;
    }
    Target = *Value;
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

bool TQFR_Settings::LoadFromFile(const std::string& FileName) {
    // The file format fixes the decimal comma, whatever the user's regional settings say.
    const TDecimalSeparatorScope CommaScope(',');
    TAnIniFile Ini;
    AIniValueList List;
    TLoadReport Report(ShowError, FileName);

    if (!(FileExists(FileName) && Ini.LoadFromFile(FileName))) {
        Report.CannotOpen();
        return false;
    }
    if (Ini.ReadString("Main", "FormatName") != KnownFormatName) {
        Report.UnknownFormat();
        return false;
    }
    const std::string VersionText = Ini.ReadString("Main", "FormatVersion");
    const std::optional<std::int32_t> Version = TryStrToInt(VersionText);
    if (VersionText.empty())
        Report.NoVersion();
    else if (!Version)
        Report.VersionNotInteger();
    else if (*Version > NewestFormatVersion)
        Report.UnknownVersion(VersionText);
    if (!Report.Ok())
        return false;

    Ini.ReadSection("Reagents", List);
    if (!List.empty())
        SetReagentsCount(static_cast<std::uint32_t>(List.size()));
    for (std::size_t i = 0; i < List.size() && Report.Ok(); ++i) {
        const std::string Where = RecordPlace("Reagents", i);
        if (List[i].empty())
            Report.EmptyRecord(Where);
        for (const RIniValueListElement& Field : List[i]) {
            if (Field.Name == "Name")
                Reagents[i].Name = Field.Value;
            else if (Field.Name == "IcoName")
                Reagents[i].IcoName = Field.Value;
            else
                Report.UnknownField(Field.Name, Where);
        }
    }
    if (!Report.Ok())
        return false;

    Ini.ReadSection("Recipes", List);
    const std::size_t RecipeRecords = List.size();
    if (RecipeRecords > 0)
        SetRecipesCount(static_cast<std::uint32_t>(RecipeRecords));
    for (std::size_t i = 0; i < List.size() && Report.Ok(); ++i) {
        const std::string Where = RecordPlace("Recipes", i);
        TRecipeInfo& Recipe = *Recipes[i];
        if (List[i].empty())
            Report.EmptyRecord(Where);
        for (const RIniValueListElement& Field : List[i]) {
            if (Field.Name == "Name")
                Recipe.Name = Field.Value;
            else if (Field.Name == "ServerType")
                Recipe.ServerType = Field.Value;
            else if (Field.Name == "TargetItem")
                Recipe.TargetItem = Field.Value;
            else if (Field.Name == "UpgraderItem")
                Recipe.UpgraderItem = Field.Value;
            else if (Field.Name == "UpgradeCost")
                ReadIntegerField(Field, Recipe.UpgradeCost, Where, Report);
            else
                Report.UnknownField(Field.Name, Where);
        }
    }
    if (!Report.Ok() || RecipeRecords == 0)
        return Report.Ok();

    // Rows find their recipe by name, the first recipe of that name winning.
    std::unordered_map<std::string_view, TRecipeInfo*> RecipesByName;
    for (const auto& Recipe : Recipes)
        RecipesByName.try_emplace(Recipe->Name, Recipe.get());

    Ini.ReadSection("RecipesRegs", List);
    // A row that names no recipe goes to the recipe of the row before it; the first rows of the
    // section have no row before them and belong to a recipe with an empty name, if any.
    std::string RecipeName;
    for (std::size_t i = 0; i < List.size() && Report.Ok(); ++i) {
        const std::string Where = RecordPlace("RecipesRegs", i);
        if (List[i].empty()) {
            Report.EmptyRecord(Where);
            break;
        }
        RRecipeRegInfo Row;
        TRecipeInfo::InitRegInfo(Row);
        for (const RIniValueListElement& Field : List[i]) {
            if (Field.Name == "RecipeName")
                RecipeName = Field.Value;
            else if (Field.Name == "RegName")
                Row.RegName = Field.Value;
            else if (Field.Name == "CraftPrcnt")
                ReadFloatField(Field, Row.CraftPrcnt, Where, Report);
            else if (Field.Name == "CritPrcnt")
                ReadFloatField(Field, Row.CritPrcnt, Where, Report);
            else if (Field.Name == "UpgradeCost")
                ReadIntegerField(Field, Row.UpgradeCost, Where, Report);
            else
                Report.UnknownField(Field.Name, Where);
        }
        if (!Report.Ok())
            break;
        const auto Found = RecipesByName.find(RecipeName);
        if (Found == RecipesByName.end())
            continue;
        TRecipeInfo& Recipe = *Found->second;
        Recipe.SetRegsCount(static_cast<std::uint32_t>(Recipe.Regs.size() + 1));
        Recipe.Regs.back() = std::move(Row);
    }
    for (std::size_t i = 0; i < RecipeRecords; ++i)
        Recipes[i]->SortRegs();
    return Report.Ok();
}
