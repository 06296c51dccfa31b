#pragma once
// A value flowing through report expressions: nothing, a number, a text, a date-time or a boolean.
#include <QDateTime>
#include <QString>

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

} // namespace report
