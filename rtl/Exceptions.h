#pragma once
// The exception kinds the system raises; each carries the exact message of the original platform.
#include "rtl/RtlString.h"

#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(String message);
    const String& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    String message_;
    std::string utf8_;
};

class EConvertError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public Exception {
    using Exception::Exception;
};
class EArgumentOutOfRangeException : public Exception {
    using Exception::Exception;
};
class EListError : public Exception {
    using Exception::Exception;
};
class EVariantTypeCastError : public Exception {
    using Exception::Exception;
};
class EVariantOverflowError : public Exception {
    using Exception::Exception;
};

// Message texts of the platform that several layers raise.
inline constexpr char16_t kArgumentOutOfRange[] = u"Argument out of range";
inline constexpr char16_t kVariantOverflow[] = u"Variant overflow";

} // namespace rtl
