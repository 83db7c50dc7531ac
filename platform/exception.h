// The exception family of the tool's stand-in class library. Messages are code page 932 byte
// strings, like all of the tool's own texts, whatever the system's ANSI code page; the exception
// display shows them as such.
#pragma once

#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not an integer of the accepted form.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that exists but cannot be opened.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A failed system call, carrying the system's own error text.
class EOSError : public Exception {
public:
    EOSError(std::string message, unsigned long errorCode)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    unsigned long ErrorCode() const noexcept { return errorCode_; }

private:
    unsigned long errorCode_;
};

// Throws EOSError for the system call that just failed, with the system's text for its error.
[[noreturn]] void RaiseLastOSError();

// Text of the system's ANSI code page (a journal field, a path) in code page 932, so that it can
// go into one of our messages: unchanged on a code page 932 system and for ASCII; elsewhere a
// character that code page 932 lacks (an "é" of code page 1252) becomes "?".
std::string cp932FromAnsi(std::string_view ansiText);

// Puts `argument`, text of the ANSI code page, in place of the one "%s" of `pattern`, a code page
// 932 text (the texts keep their placeholders so that they read as the messages they are).
std::string formatMessage(std::string_view pattern, std::string_view argument);
