#pragma once
// A lenient XML element scanner: elements and raw attribute bytes only, nothing decoded, text content
// skipped.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace report {

// Far more elements and attributes together than the largest list template holds.
constexpr qsizetype kMaxXmlItems = qsizetype{1} << 21;

struct XmlElement {
    QByteArray Name;
    std::vector<std::pair<QByteArray, QByteArray>> Attributes; // raw bytes, references unresolved
    std::vector<XmlElement> Children;
};

struct XmlDocument {
    QByteArray Declaration; // the text of "<?xml ...?>", empty when there is none
    bool Bom = false;
    std::vector<XmlElement> Roots;
    // The scan stopped at more elements and attributes than it keeps: each costs tens of bytes, so a small
    // compressed file could otherwise fill the memory.
    bool TooLarge = false;
};

// Never fails: what it cannot read ends the scan or is skipped; nesting beyond a sane depth is flattened.
// More than kMaxXmlItems elements and attributes end the scan and mark the document too large.
XmlDocument scanXml(const QByteArray& bytes);

QString decodeWindows1252(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);
// Character references and the five named entities; an unknown reference is kept as it stands.
QString resolveReferences(const QString& text);

} // namespace report
