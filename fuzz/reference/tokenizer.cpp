// Rule by rule as the tokenizer's rules are written: the first rule that
// applies to a character decides, and the arguments are trimmed at the end.
#include "reference/tokenizer.h"

#include "reference/characters.h"

namespace reference {

namespace {

class Tokenizer {
public:
    explicit Tokenizer(const std::u16string& text) : text_(text) {}

    Tokens Run() {
        for (size_t i = 0;; ++i) {
            const char16_t c = At(i);
            if (c == u'"') {
                quoted_ = !quoted_;
                continue;
            }
            const bool separator = IsWhiteSpace(c) && !quoted_;
            if (separator && length_ == 0) continue;
            if (c == 0) {
                if (length_ > 0) ++k_;
                break;
            }
            if (separator) {
                Close();
                url_ = false;
                continue;
            }
            if (c == u':' && length_ > 0 && IsLetter(At(i - 1)) && At(i + 1) == u'/' && At(i + 2) == u'/') {
                url_ = true;
            } else if (c == u'/' && !quoted_ && !url_ && length_ >= 2 && tokens_.arguments.back()[0] == u'/') {
                Close();
            }
            if (!Store(c)) return tokens_;
        }
        for (std::u16string& argument : tokens_.arguments) {
            tokens_.untrimmed.push_back(static_cast<int>(argument.size()));
            while (!argument.empty() && IsWhiteSpace(argument.back())) argument.pop_back();
        }
        tokens_.result = k_;
        return tokens_;
    }

private:
    // The character at i, NUL past the end.
    char16_t At(size_t i) const { return i < text_.size() ? text_[i] : u'\0'; }

    void Close() {
        ++k_;
        ++b_;
        length_ = 0;
    }

    // False after an overflow.
    bool Store(char16_t c) {
        if (b_ >= ArgumentBufferLength - 1) {
            tokens_.result = -1;
            tokens_.overflowAt = b_;
            return false;
        }
        if (k_ >= MaxArguments) return true;
        if (length_ == 0) {
            tokens_.starts.push_back(b_);
            tokens_.arguments.emplace_back();
        }
        tokens_.arguments.back() += c;
        ++b_;
        ++length_;
        return true;
    }

    const std::u16string& text_;
    Tokens tokens_;
    int b_ = 0;       // where the next character goes in argbuf
    int k_ = 0;       // the argument being built
    int length_ = 0;  // its length so far
    bool quoted_ = false;
    bool url_ = false;
};

}  // namespace

Tokens Tokenize(const std::u16string& text) {
    return Tokenizer(text).Run();
}

std::u16string OverflowReport(int position) {
    return u"Buffer overflow: b = " + Decimal(position) + u", MAX_ARG_LEN = 8192 \r\n";
}

}  // namespace reference
