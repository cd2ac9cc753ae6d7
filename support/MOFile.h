#pragma once

#include <string>
#include <unordered_map>

// A GNU gettext MO catalogue held in memory: the translation of each original string.
class TMOFile {
public:
    // A catalogue without entries.
    TMOFile() = default;
    // Reads the catalogue file; a file that cannot be read or is not a well-formed catalogue throws
    // std::runtime_error.
    explicit TMOFile(const std::string& FileName);
    virtual ~TMOFile() = default;

    TMOFile(const TMOFile&) = delete;
    TMOFile& operator=(const TMOFile&) = delete;

    // The translation of Original, empty when the catalogue has none. Of an entry with plural forms
    // the singular is found and its first form given; the catalogue's header (the entry of the
    // empty string) is no translation.
    std::string Lookup(const std::string& Original) const;

protected:
    // Replaces the entries by those of the file, or throws as the file constructor does and keeps them.
    void ReadFromFile(const std::string& FileName);

private:
    std::unordered_map<std::string, std::string> FTranslations;
};
