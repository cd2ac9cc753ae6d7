#pragma once

#include "support/MOExtractor.h"

#include <memory>
#include <string>

// Keeps the message catalogue of the current language, looked for in the "Languages" directory
// beside the program. It always holds a catalogue: an empty one while no language is loaded.
class TTranslManager final {
public:
    TTranslManager();
    ~TTranslManager();

    TTranslManager(const TTranslManager&) = delete;
    TTranslManager& operator=(const TTranslManager&) = delete;

    // Drops the catalogue: unloaded, language "none".
    void Unload();
    // Loads the catalogue of the user's own language.
    bool LoadDefaultLanguage();
    // Loads LanguagesDir/<CatalogPrefix><Name>.mo. The current catalogue goes first, so a failed
    // load leaves the manager unloaded.
    bool LoadLanguage(const std::string& Name);
    bool IsLoaded() const;
    std::string GetLanguage() const;

    bool Loaded = false;
    std::string LanguagesDir;
    std::string CatalogPrefix;
    std::string Language = "none";
    std::unique_ptr<TMOExtractor> Catalog;
};

// The program's one manager, from CreateTranslManagerInstance at start-up (after the application
// object exists) to FreeTranslManagerInstance at exit.
extern std::unique_ptr<TTranslManager> TranslManagerInstance;

void CreateTranslManagerInstance();
void FreeTranslManagerInstance();
