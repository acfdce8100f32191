#pragma once
// The words the player sees, in the chosen language. One table per language,
// assets/strings/<code>.json, maps the English text as the game writes it to the same text
// in that language; English is the game's own text and needs no table.
//
// A text whose numbers change as the game plays ("LV.3", "Walk 80% faster") is found first
// as it stands and then with each number written as {0}, {1}, ... in order ("LV.{0}"); the
// numbers go back into the translation in their places, written as the game wrote them
// ("20.03K" stays "20.03K"). A text with no letters (times, counts, "95/100") is the same in
// every language. A text the table lacks is shown in English.
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Language {
    const char* code;  // the table's file name: "en", "es", "pt-BR", "de", "fr"
    const char* name;  // in its own language, as the settings panel shows it
};

class Strings {
public:
    static const std::vector<Language>& Languages();
    // The shipped language for a system locale ("de_DE.UTF-8", "pt-BR", "fr"), or "" when
    // none fits. Brazilian and other Portuguese both read as "pt-BR", the one we ship.
    static std::string MatchLocale(const std::string& locale);
    static bool IsShipped(const std::string& code);

    // Loads `code`'s table (English or an unknown code: no table). False with the reason in
    // `error` when the file cannot be read; the game then shows English.
    static bool Use(const std::string& code, std::string* error = nullptr);
    static const std::string& Current();

    // `text` in the current language (see above). Rich-text markup is kept as written.
    static std::string Translate(const std::string& text);
    // The key under which `text` is looked up when it is not found as it stands, with its
    // numbers in `numbers`; "" when the text has no number.
    static std::string Template(const std::string& text, std::vector<std::string>* numbers = nullptr);
    // True when `text` has a letter outside its markup (a text for the table at all).
    static bool HasWords(const std::string& text);

    // Lookup in one table, for the check that every drawn text is in every table: the
    // translation, or nullptr when neither the text nor its template is there.
    static const std::string* Find(const std::unordered_map<std::string, std::string>& table, const std::string& text);
    // Reads a table file; false with a message naming the file.
    static bool ReadTable(const std::string& code, std::unordered_map<std::string, std::string>& out,
                          std::string& error);
};

}  // namespace engine
