/*
 * Builds a tree of elements with their raw attribute bytes from template bytes, and provides
 * helpers to decode Windows-1252, check UTF-8 and resolve character references. Scanner moves one
 * shared position through the buffer, jumping from one "<" to the next, so text between tags is
 * never read. It keeps a stack of open elements whose bottom entry is a nameless holder that
 * collects the roots. Start tags push onto the stack, end tags pop back to the nearest open
 * element with the same name, and whatever is still open at the end is closed innermost first. One
 * counter shared by elements and attributes ends the scan past kMaxXmlItems.
 */
#include "report/TemplateXml.h"

namespace report {
namespace {

// Past this many open elements a new one is closed at once, so its children become its siblings
// instead of nesting deeper.
constexpr size_t kMaxDepth = 64;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Scanner {
public:
    explicit Scanner(const QByteArray& bytes) : s_(bytes) {}

    XmlDocument run() {
        XmlDocument doc;
        if (s_.startsWith("\xEF\xBB\xBF")) {
            doc.Bom = true;
            pos_ = 3;
        }
        // The holder sits at index 0; readEndTag never searches down to it, so it is never popped.
        stack_.emplace_back();
        while (pos_ < s_.size()) {
            const qsizetype lt = s_.indexOf('<', pos_);
            if (lt < 0)
                break;
            pos_ = lt;
            // The longer prefixes are tested before "<!", otherwise a comment or CDATA section
            // containing ">" would end at that ">".
            if (at("<?"))
                readDeclaration(doc);
            else if (at("<!--"))
                skipPast("-->");
            else if (at("<![CDATA["))
                skipPast("]]>");
            else if (at("<!"))
                skipPast(">");
            else if (at("</"))
                readEndTag();
            else
                readStartTag();
        }
        while (stack_.size() > 1)
            closeTop();
        doc.Roots = std::move(stack_.front().Children);
        // counted() raises items_ one past the bound when it cuts the scan, so this comparison
        // tells whether the scan was cut.
        doc.TooLarge = items_ > kMaxXmlItems;
        return doc;
    }

private:
    bool at(const char* text) const { return QByteArrayView(s_).sliced(pos_).startsWith(text); }

    // A missing terminator consumes the rest of the buffer, which ends run's loop.
    void skipPast(const char* end) {
        const qsizetype i = s_.indexOf(end, pos_);
        pos_ = i < 0 ? s_.size() : i + static_cast<qsizetype>(qstrlen(end));
    }

    void readDeclaration(XmlDocument& doc) {
        const qsizetype start = pos_;
        skipPast("?>");
        // Only the first instruction whose text starts with "<?xml" is kept, together with its
        // closing "?>"; any other instruction is skipped.
        if (doc.Declaration.isEmpty() && s_.mid(start, 5) == "<?xml")
            doc.Declaration = s_.mid(start, pos_ - start);
    }

    // The name can be empty, for example in "< a>" or at a stray "=".
    QByteArray readName() {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && !isBlank(s_[pos_]) && s_[pos_] != '>' && s_[pos_] != '/' &&
               s_[pos_] != '=')
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    void skipBlanks() {
        while (pos_ < s_.size() && isBlank(s_[pos_]))
            ++pos_;
    }

    // This needs at least two entries on the stack, so that the closed element has a parent to
    // join.
    void closeTop() {
        XmlElement done = std::move(stack_.back());
        stack_.pop_back();
        stack_.back().Children.push_back(std::move(done));
    }

    void readEndTag() {
        pos_ += 2;
        const QByteArray name = readName();
        skipPast(">");
        // This searches from the innermost element outward. With holder, a, b, c open, "</a>"
        // closes c, then b, then a. An end tag that matches no open element is ignored.
        for (size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i].Name == name) {
                while (stack_.size() > i)
                    closeTop();
                return;
            }
        }
    }

    // A quoted value runs to the next matching quote and leaves the position after it. For x=1 2,
    // the value is "1", and "2" then becomes an attribute with an empty value.
    QByteArray readValue() {
        if (pos_ >= s_.size())
            return {};
        const char quote = s_[pos_];
        if (quote == '"' || quote == '\'') {
            const qsizetype end = s_.indexOf(quote, pos_ + 1);
            const qsizetype stop = end < 0 ? s_.size() : end;
            QByteArray v = s_.mid(pos_ + 1, stop - pos_ - 1);
            pos_ = stop + 1;
            return v;
        }
        const qsizetype start = pos_;
        while (pos_ < s_.size() && !isBlank(s_[pos_]) && s_[pos_] != '>')
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // Counts an element or an attribute; past the bound the scan ends.
    bool counted() {
        if (++items_ <= kMaxXmlItems)
            return true;
        // Moving to the end stops run's loop. The element being read is dropped.
        pos_ = s_.size();
        return false;
    }

    void readStartTag() {
        ++pos_;
        XmlElement e;
        e.Name = readName();
        bool selfClosing = false;
        // The element is counted before its attributes, so each tag adds one plus its attribute
        // count.
        if (!counted())
            return;
        for (;;) {
            skipBlanks();
            if (pos_ >= s_.size())
                break;
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            if (s_[pos_] == '/') {
                ++pos_;
                // A "/" that is not directly before ">" is skipped without effect.
                selfClosing = pos_ < s_.size() && s_[pos_] == '>';
                continue;
            }
            QByteArray name = readName();
            if (name.isEmpty()) {
                ++pos_;
                continue;
            }
            skipBlanks();
            QByteArray value;
            if (pos_ < s_.size() && s_[pos_] == '=') {
                ++pos_;
                skipBlanks();
                value = readValue();
            }
            if (!counted())
                return;
            e.Attributes.emplace_back(std::move(name), std::move(value));
        }
        // A tag with no name is dropped together with its attributes, although they were already
        // counted.
        if (e.Name.isEmpty())
            return;
        if (stack_.size() > kMaxDepth)
            selfClosing = true;
        stack_.push_back(std::move(e));
        if (selfClosing)
            closeTop();
    }

    const QByteArray& s_;
    qsizetype pos_ = 0;
    qsizetype items_ = 0;
    std::vector<XmlElement> stack_;
};

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined map to the C1 control of the same code.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

XmlDocument scanXml(const QByteArray& bytes) {
    return Scanner(bytes).run();
}

// Every byte gives exactly one QChar. Bytes outside 0x80 to 0x9F keep their own value, so 0xE9
// becomes U+00E9.
QString decodeWindows1252(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return out;
}

// Lead bytes C0, C1 and F5 and above are rejected outright. Overlong forms, surrogates and code
// points above U+10FFFF are rejected after decoding. For example, E0 80 80 decodes to 0, which is
// below 0x800, and ED A0 80 decodes to 0xD800.
bool isValidUtf8(QByteArrayView bytes) {
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07u;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the input is invalid.
            if (i + k >= n)
                return false;
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        const char32_t minimum = extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0x80;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QString resolveReferences(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // No reference is longer than "&#x10FFFF;": the ";" is only looked for that far.
        const qsizetype near = c == u'&' ? QStringView(text).mid(i + 1, 10).indexOf(u';') : -1;
        // For "&amp;" at i, the slice is "amp;" and ";" is at 3, so semi is i + 4 and the name is
        // "amp".
        const qsizetype semi = near < 0 ? -1 : i + 1 + near;
        if (semi < 0) {
            out += c;
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        QString replacement;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // "&#65;" and "&#x41;" both give "A". Zero, surrogates, values out of range and digits
            // that do not parse leave the replacement empty.
            const uint cp = (name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X'))
                                ? name.mid(2).toUInt(&ok, 16)
                                : name.mid(1).toUInt(&ok, 10);
            if (ok && cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
                const char32_t code = cp;
                replacement = QString::fromUcs4(&code, 1);
            }
        } else if (name == u"lt") {
            replacement = QStringLiteral("<");
        } else if (name == u"gt") {
            replacement = QStringLiteral(">");
        } else if (name == u"amp") {
            replacement = QStringLiteral("&");
        } else if (name == u"quot") {
            replacement = QStringLiteral("\"");
        } else if (name == u"apos") {
            replacement = QStringLiteral("'");
        }
        // Only the "&" is copied and the scan resumes after it, so an unknown reference such as
        // "&foo;" comes through unchanged.
        if (replacement.isEmpty()) {
            out += c;
            ++i;
        } else {
            out += replacement;
            i = semi + 1;
        }
    }
    return out;
}

} // namespace report
