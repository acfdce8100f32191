/*
 * Turns English text into the current language by looking it up in a table loaded from JSON. Use
 * picks the language and fills the table; Translate then tries the exact text, next its Template
 * with numbers as placeholders, and lets Fill put the numbers back. Both work on one shared State,
 * whose memo holds finished results and is valid only for the table it was made from. An empty
 * table means English, so Translate hands the text back unchanged.
 */
#include "engine/ui/Strings.h"

#include <cctype>

#include "engine/scene/Assets.h"

namespace engine {

namespace {

using Table = std::unordered_map<std::string, std::string>;

struct State {
    std::string code = "en";
    Table table;
    Table memo;  // what each text drawn so far came out as
};

State& S() {
    static State s;
    return s;
}

constexpr size_t kMemoLimit = 4096;  // texts with ever-changing numbers would grow it forever

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII only and independent of the C locale; the bytes of accented UTF-8 characters count as
// neither letters nor digits.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the markup tag at `i` ("<color=green>", "</color>"), or 0.
size_t TagAt(const std::string& s, size_t i) {
    // A '<' before a digit or a space is plain text, so "<3" is not skipped as markup.
    if (s[i] != '<' || i + 1 >= s.size() || !(IsLetter(s[i + 1]) || s[i + 1] == '/')) return 0;
    size_t end = s.find('>', i);
    return end == std::string::npos ? 0 : end - i + 1;
}

// The length of the number at `i`: digits, with '.', ',' or ':' between digits, and one of
// the money suffixes K, M, B, T when no letter follows it.
size_t NumberAt(const std::string& s, size_t i) {
    size_t j = i;
    while (j < s.size() && IsDigit(s[j])) {
        while (j < s.size() && IsDigit(s[j])) ++j;
        // A separator is taken only with a digit behind it: "1,234.5" is one number, while the
        // full stop in "Buy 3." stays in the text.
        if (j + 1 < s.size() && (s[j] == '.' || s[j] == ',' || s[j] == ':') && IsDigit(s[j + 1])) ++j;
    }
    if (j < s.size() && (s[j] == 'K' || s[j] == 'M' || s[j] == 'B' || s[j] == 'T') &&
        (j + 1 >= s.size() || !IsLetter(s[j + 1])))
        ++j;
    return j - i;
}

// Goes over the pattern once, so inserted numbers are not scanned again and a translation may
// reorder or repeat them. A placeholder with no matching number, such as {2} when there are two,
// is copied as written.
std::string Fill(const std::string& pattern, const std::vector<std::string>& numbers) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) digits = digits && IsDigit(pattern[k]);
                size_t n = digits ? std::stoul(pattern.substr(i + 1, close - i - 1)) : numbers.size();
                if (n < numbers.size()) {
                    out += numbers[n];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace

const std::vector<Language>& Strings::Languages() {
    static const std::vector<Language> list = {
        {"en", "English"}, {"es", "Español"}, {"pt-BR", "Português (Brasil)"}, {"de", "Deutsch"}, {"fr", "Français"}};
    return list;
}

std::string Strings::MatchLocale(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        if (!IsLetter(c)) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The loop above stops at the first non-letter, so `lang` could never equal a code with a
    // hyphen.
    if (lang == "pt") return "pt-BR";
    for (const Language& l : Languages())
        if (lang == l.code) return l.code;
    return "";
}

bool Strings::IsShipped(const std::string& code) {
    for (const Language& l : Languages())
        if (code == l.code) return true;
    return false;
}

bool Strings::ReadTable(const std::string& code, Table& out, std::string& error) {
    out.clear();
    nlohmann::json j;
    if (!Assets::ReadJsonObject(Assets::Root() + "/strings/" + code + ".json", j, error)) return false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) out[it.key()] = it->get<std::string>();
    return true;
}

bool Strings::Use(const std::string& code, std::string* error) {
    State& s = S();
    // Must go with the old table, or Translate would keep returning words of the previous
    // language.
    s.memo.clear();
    s.table.clear();
    s.code = IsShipped(code) ? code : "en";
    if (s.code == "en") return true;
    std::string why;
    // ReadTable fills the table only after the file has been read, so a failure leaves it empty,
    // which matches the fall back to "en".
    if (ReadTable(s.code, s.table, why)) return true;
    if (error) *error = why;
    s.code = "en";
    return false;
}

const std::string& Strings::Current() { return S().code; }

bool Strings::HasWords(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (size_t tag = TagAt(text, i)) {
            i += tag - 1;
            continue;
        }
        if (IsLetter(text[i])) return true;
    }
    return false;
}

// Tags are copied whole, so their digits are not numbered: "<color=#FF0000>5</color>/25" gives
// "<color=#FF0000>{0}</color>/{1}" with "5" and "25". Numbers are appended to whatever the vector
// already holds.
std::string Strings::Template(const std::string& text, std::vector<std::string>* numbers) {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        if (size_t tag = TagAt(text, i)) {
            out.append(text, i, tag);
            i += tag;
            continue;
        }
        // A digit inside a word ("x2", "MP3") is a number all the same; one after a letter
        // that is part of a money suffix cannot start here, as NumberAt takes the suffix.
        if (size_t n = IsDigit(text[i]) ? NumberAt(text, i) : 0) {
            if (numbers) numbers->push_back(text.substr(i, n));
            out += "{" + std::to_string(count++) + "}";
            i += n;
            continue;
        }
        out += text[i++];
    }
    return count ? out : "";
}

// The pointer refers into `table` and lasts only as long as that entry. The current language and
// the memo play no part.
const std::string* Strings::Find(const Table& table, const std::string& text) {
    if (auto it = table.find(text); it != table.end()) return &it->second;
    std::string key = Template(text);
    if (key.empty()) return nullptr;
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

std::string Strings::Translate(const std::string& text) {
    State& s = S();
    if (s.table.empty() || !HasWords(text)) return text;
    if (auto it = s.memo.find(text); it != s.memo.end()) return it->second;
    std::string out = text;
    if (auto it = s.table.find(text); it != s.table.end()) {
        out = it->second;
    } else {
        std::vector<std::string> numbers;
        std::string key = Template(text, &numbers);
        if (!key.empty())
            if (auto t = s.table.find(key); t != s.table.end()) out = Fill(t->second, numbers);
    }
    if (s.memo.size() >= kMemoLimit) s.memo.clear();
    // Texts without a translation are remembered too, so a miss is not templated again on the next
    // draw.
    s.memo.emplace(text, out);
    return out;
}

}  // namespace engine
