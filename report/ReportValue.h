#pragma once
// A value flowing through report expressions: nothing, a number, a text, a date-time or a boolean.
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace report {

using Value = std::variant<std::monostate, double, QString, QDateTime, bool>;

inline bool isNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}
inline bool isNumber(const Value& v) {
    return std::holds_alternative<double>(v);
}
inline bool isText(const Value& v) {
    return std::holds_alternative<QString>(v);
}
inline bool isDate(const Value& v) {
    return std::holds_alternative<QDateTime>(v);
}

// The number a text holds, blanks around it allowed (a number field the data set keeps as text); none when
// the text is not a number.
inline std::optional<double> numberInText(const Value& v) {
    const auto* s = std::get_if<QString>(&v);
    bool ok = false;
    const double d = s ? s->trimmed().toDouble(&ok) : 0;
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace report
