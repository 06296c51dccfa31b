/*
 * Fails the current test unless the statement throws ExceptionType and that exception's Message()
 * equals the expected message once both are converted to UTF-8. A statement that throws nothing,
 * or throws some other std::exception, is reported through ADD_FAILURE and the test goes on.
 */
#pragma once
// Asserts that a statement raises the given exception type with exactly the given message.
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

// ExceptionType is caught before std::exception, so a subclass of the expected type still counts
// as a match. A thrown value not derived from std::exception is not caught here and leaves the
// macro. The do/while(false) wrapper makes the macro behave as one statement, for example after an
// unbraced if.
#define EXPECT_THROW_MSG(statement, ExceptionType, message)                                                  \
    do {                                                                                                     \
        try {                                                                                                \
            statement;                                                                                       \
            ADD_FAILURE() << "expected " #ExceptionType " from " #statement;                                 \
        } catch (const ExceptionType& e_) {                                                                  \
            EXPECT_EQ(rtl::ToUtf8(e_.Message()), rtl::ToUtf8(message));                                      \
        } catch (const std::exception& other_) {                                                             \
            ADD_FAILURE() << "expected " #ExceptionType ", got another exception: " << other_.what();        \
        }                                                                                                    \
    } while (false)
