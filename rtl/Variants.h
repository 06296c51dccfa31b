#pragma once
// A tagged field value and the variant conversions applied to it.
#include "rtl/Currency.h"
#include "rtl/RtlString.h"
#include "rtl/SysUtils.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace rtl {

class Variant {
public:
    enum class Kind : uint8_t { Text, Integer, Int64, Floating, Date };

    Variant() : kind_(Kind::Integer), payload_(int32_t{0}) {}
    static Variant Text(String s) { return Variant(Kind::Text, std::move(s)); }
    static Variant Integer(int32_t v) { return Variant(Kind::Integer, v); }
    static Variant Int64(int64_t v) { return Variant(Kind::Int64, v); }
    static Variant Floating(double v) { return Variant(Kind::Floating, v); }
    static Variant Date(double v) { return Variant(Kind::Date, v); }

    Kind kind() const { return kind_; }

    // Text as is; integers in decimal; floating and date through FloatToStr. A temporary gives its text away.
    String AsString() const&;
    String AsString() && {
        if (String* text = std::get_if<String>(&payload_)) {
            return std::move(*text);
        }
        return std::as_const(*this).AsString();
    }
    // Text through the locale-aware number conversion (rounded to an integer), else through StrToInt; else
    // EVariantTypeCastError "Could not convert variant of type (UnicodeString) into type (Integer)", the
    // empty text included. Floating values are rounded; EVariantOverflowError "Variant overflow" beyond the
    // range.
    int32_t AsInteger() const;
    // As AsInteger, 64-bit ("... into type (Int64)").
    int64_t AsInt64() const;
    // Rounded to four decimals; EVariantOverflowError beyond the range; text as in AsDouble.
    Currency AsCurrency() const;
    // Text: a locale number, else EVariantTypeCastError "... into type (Double)".
    double AsDouble() const;
    TDateTime AsDateTime() const { return AsDouble(); }

private:
    template <class T>
    Variant(Kind k, T&& v) : kind_(k), payload_(std::in_place_type<std::decay_t<T>>, std::forward<T>(v)) {}
    Kind kind_;
    std::variant<String, int32_t, int64_t, double> payload_;
};

} // namespace rtl
