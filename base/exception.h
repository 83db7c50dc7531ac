// The exception family of the tool's stand-in class library. A message is UTF-16, as the exception
// display shows it: our own words with whatever they embed (a journal field, a path, the system's
// error text) kept as it came.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }
    // The message in UTF-8, for whoever reads exceptions as narrow text (a test's report).
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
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

// A text file with a line that cannot be read: bytes its encoding (UTF-8 or UTF-16, named by its
// byte-order mark) cannot read, or a NUL character. The message says which; the line, counted
// from 1, is for the caller, who knows which file it was.
class EUnreadableText : public Exception {
public:
    EUnreadableText(std::u16string message, std::size_t line)
        : Exception(std::move(message)), line_(line) {}
    std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// A failed system call, carrying the system's own error text.
class EOSError : public Exception {
public:
    EOSError(std::u16string message, unsigned long errorCode)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    unsigned long ErrorCode() const noexcept { return errorCode_; }

private:
    unsigned long errorCode_;
};

// Throws EOSError for the system call that just failed, with the system's text for its error.
[[noreturn]] void RaiseLastOSError();
