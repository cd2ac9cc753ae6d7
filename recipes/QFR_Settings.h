#pragma once

#include "recipes/QFR_RecipesDataContainers.h"
#include "support/MessageSink.h"

#include <cstdint>
#include <string>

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
    // True when the whole file was read and accepted.
    bool LoadFromFile(const std::string& FileName);
};
