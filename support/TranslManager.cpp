/*
 * Owns the current catalogue and swaps it whenever a language is loaded or dropped. Loaded and
 * Language are updated along with it, and a failed load ends in the same state as Unload.
 */
#include "support/TranslManager.h"

#include "platform/ProgramDirectory.h"

std::unique_ptr<TTranslManager> TranslManagerInstance;

TTranslManager::TTranslManager()
    : LanguagesDir(ProgramDirectory() + "Languages"), Catalog(TMOExtractor::CreateEmpty()) {}

TTranslManager::~TTranslManager() = default;

void TTranslManager::Unload() {
    Catalog = TMOExtractor::CreateEmpty();
    Loaded = false;
    Language = "none";
}

bool TTranslManager::LoadDefaultLanguage() {
    return LoadLanguage("default");
}

bool TTranslManager::LoadLanguage(const std::string& Name) {
    Catalog.reset();
    Catalog = std::make_unique<TMOExtractor>(LanguagesDir, CatalogPrefix, Name);
    if (Catalog->Loaded) {
        Loaded = true;
        // Takes the code actually used, such as "ru", where Name may be "default".
        Language = Catalog->GetLanguage();
        return true;
    }
    // Replaces the extractor that failed to load by an empty one.
    Unload();
    return false;
}

bool TTranslManager::IsLoaded() const {
    return Loaded;
}

std::string TTranslManager::GetLanguage() const {
    return Language;
}

void CreateTranslManagerInstance() {
    TranslManagerInstance = std::make_unique<TTranslManager>();
}

void FreeTranslManagerInstance() {
    TranslManagerInstance.reset();
}
