#pragma once

#include "recipes/QFR_RecipesDataContainers.h"
#include "support/MessageSink.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class TAnIniFile;

// Where something of config.ini stands.
struct RConfigPlace {
    // "Main", "Reagents", "Recipes" or "RecipesRegs"; empty for the file as a whole.
    std::string Section;
    // The position among the section's records, from 0, as the loader's messages count them.
    std::optional<std::size_t> Record;
    // The line of the file, from 1; 0 when there is none to show.
    std::int32_t Line = 0;
};

// Follows a checking load, which goes on past bad records and sections so that one run finds every
// problem of the file; only problems that end the reading of the file stop it.
class TQFR_LoadObserver {
public:
    virtual ~TQFR_LoadObserver() = default;
    // The file as it was read, before any section is looked at.
    virtual void FileRead(TAnIniFile& Ini) = 0;
    // One loader message, the very text the desktop program shows.
    virtual void Problem(const RConfigPlace& Place, const std::string& Text) = 0;
    // One record of [Recipes] once its fields are applied.
    virtual void RecipeRead(const RConfigPlace& Place, const TRecipeInfo& Recipe) = 0;
    // One record of [RecipesRegs]: the row as read, the recipe name it goes by, and the recipe that
    // received it (null: the row is dropped). A row with bad fields keeps their defaults and is
    // attached all the same.
    virtual void RowRead(const RConfigPlace& Place, const std::string& RecipeName, const RRecipeRegInfo& Row,
                         const TRecipeInfo* Recipe) = 0;
};

// Holds the game data read from config.ini.
class TQFR_Settings final {
public:
    AReagents Reagents;
    ARecipes Recipes;

    // Every problem found while loading goes to ShowError, one text per problem
    // (the desktop program shows each in a modal message box captioned "Ошибка").
    explicit TQFR_Settings(TMessageSink Sink = {});
    ~TQFR_Settings();
    TQFR_Settings(const TQFR_Settings&) = delete;
    TQFR_Settings& operator=(const TQFR_Settings&) = delete;

    TMessageSink ShowError;

    void Clear();
    void InitReagent(std::size_t Index);
    void SetReagentsCount(std::uint32_t Count);
    void SetRecipesCount(std::uint32_t Count);
    // True when the whole file was read and accepted; its data then replaces what the holder had. The
    // first bad record ends the load, and the holder keeps what it had before.
    bool LoadFromFile(const std::string& FileName);
    // The same load for the checker: it starts from an empty holder, goes on past bad records and
    // keeps what it read, accepted or not; every message goes to Observer instead of ShowError. The
    // result is the same as LoadFromFile's.
    bool LoadFromFile(const std::string& FileName, TQFR_LoadObserver& Observer);
};
