#include "reference/tokenizer.h"

#include "reference/characters.h"

#include <algorithm>

namespace reference {

namespace {

// A character of a word that goes into an argument: every one but the
// quotes, with its place in the text and whether it stood inside quotes.
struct Stored {
    char16_t c;
    size_t at;
    bool quoted;
};

// The text's words: the runs between white space outside quotes, each as
// the characters it stores.
std::vector<std::vector<Stored>> Words(std::u16string_view text) {
    std::vector<std::vector<Stored>> words;
    std::vector<Stored> word;
    size_t quotes = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool quoted = quotes % 2 == 1;
        const char16_t c = text[at];
        if (!quoted && IsWhiteSpace(c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        if (c == u'"') {
            ++quotes;
        } else {
            word.push_back({c, at, quoted});
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Where a word's URL begins: the first ':' after its first character that
// follows a letter and is followed by "//" in the text, quotes counting as
// characters there. Past the end when there is none.
size_t UrlMark(const std::vector<Stored>& word, std::u16string_view text) {
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : u'\0'; };
    for (size_t j = 1; j < word.size(); ++j) {
        const size_t i = word[j].at;
        if (word[j].c == u':' && IsLetter(at(i - 1)) && at(i + 1) == u'/' && at(i + 2) == u'/') return j;
    }
    return word.size();
}

// A word's arguments: one, unless it begins with '/'; then a '/' outside
// quotes and before the URL begins another argument wherever the one it
// ends already holds two characters.
std::vector<std::u16string> Switches(const std::vector<Stored>& word, std::u16string_view text) {
    std::vector<std::u16string> pieces(1);
    const size_t url = word[0].c == u'/' ? UrlMark(word, text) : 0;
    for (size_t j = 0; j < word.size(); ++j) {
        if (j < url && word[j].c == u'/' && !word[j].quoted && pieces.back().size() >= 2) pieces.emplace_back();
        pieces.back() += word[j].c;
    }
    return pieces;
}

}  // namespace

Tokens Tokenize(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::vector<std::u16string> pieces;
    for (const std::vector<Stored>& word : Words(text)) {
        for (std::u16string& piece : Switches(word, text)) pieces.push_back(std::move(piece));
    }

    // Laid out back to back, each with its terminator: the first character
    // that would land at 8191 or later overflows; after the 1024th argument
    // characters are dropped, but the test for room comes first.
    Tokens tokens;
    int b = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int length = static_cast<int>(pieces[k].size());
        if (k >= MaxArguments) {
            if (b < ArgumentBufferLength - 1) break;
            return {-1, b, {}, {}, {}};
        }
        if (b + length > ArgumentBufferLength - 1) return {-1, std::max(b, ArgumentBufferLength - 1), {}, {}, {}};
        std::u16string argument = pieces[k];
        while (!argument.empty() && IsWhiteSpace(argument.back())) argument.pop_back();
        tokens.starts.push_back(b);
        tokens.untrimmed.push_back(length);
        tokens.arguments.push_back(argument);
        b += length + 1;
    }
    tokens.result = static_cast<int>(tokens.arguments.size());
    return tokens;
}

void UpdateArgumentBuffer(std::u16string& buffer, const Tokens& tokens) {
    buffer.resize(ArgumentBufferLength);
    if (tokens.arguments.empty()) buffer[0] = 0;
    for (size_t k = 0; k < tokens.arguments.size(); ++k) {
        const auto start = static_cast<size_t>(tokens.starts[k]);
        const std::u16string& argument = tokens.arguments[k];
        std::copy(argument.begin(), argument.end(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
        const auto end = start + static_cast<size_t>(tokens.untrimmed[k]);
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(start + argument.size()),
                  buffer.begin() + static_cast<std::ptrdiff_t>(end + 1), u'\0');
    }
}

}  // namespace reference
