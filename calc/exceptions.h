#pragma once
// The failures the program raises. Every command ends at its first failure and
// leaves it to the application to report; nothing of the program catches one.
// Messages are UTF-8 and exactly the texts the error box shows before the
// full-stop rule is applied.

#include <exception>
#include <new>
#include <string>
#include <utility>

namespace grifograf {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a number of the expected kind.
class EConvertError : public Exception {
    using Exception::Exception;
};

// A single-precision result beyond the largest finite float.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// A finite non-zero value divided by zero.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

// A bitmap too large to be made.
class EOutOfResources : public Exception {
public:
    EOutOfResources() : Exception("Out of system resources") {}
};

// A file that cannot be created or replaced; the message names it in full.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& fileName)
        : Exception("Cannot create file " + fileName) {}
};

// A write that came up short.
class EWriteError : public Exception {
public:
    EWriteError() : Exception("Stream write error") {}
};

// An equal temperament that has no coefficient: steps or an interval out of
// range.
class ETemperamentError : public Exception {
    using Exception::Exception;
};

// The text of the error box: the message, and a full stop after it where its
// last character sorts above "." (so "...value" gains one, "...)." does not).
inline std::string errorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

// The message of the failure being handled, as every program tells it: an
// Exception's message(), "Out of system resources" for memory that ran out
// (a limit on the address space, a huge template: told as a bitmap over its
// budget is), a standard exception's what(), and "" for anything else. Call
// only in a catch.
inline std::string currentFailureMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return EOutOfResources().message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

}  // namespace grifograf
