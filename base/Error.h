#pragma once

#include <new>
#include <string>
#include <utility>

// The program's exception for failed commands. Owns a copy of its message.
class Error {
public:
    explicit Error(const char* message = nullptr);
    Error(const Error& other);
    Error& operator=(const Error& other);
    virtual ~Error();

    // The message, or "Unknown error" when there is none.
    virtual const char* text() const;

protected:
    void setMessage(const char* message);

private:
    char* message_ = nullptr;
};

// Raised by the global allocation when memory runs out. Also a std::bad_alloc,
// so standard library code that expects one keeps working.
class OutOfMemoryError : public Error, public std::bad_alloc {
public:
    explicit OutOfMemoryError(int requested = 0);

    int requested() const { return requested_; }
    const char* what() const noexcept override { return text(); }

private:
    int requested_;
};

// A condition the program cannot go on from (no display, a window that cannot
// open, a missing gadget image). Libraries throw it instead of ending the
// program; the application prints text() on stderr and exits with exitStatus().
// It is deliberately not an Error, so that the command handler, which shows
// Errors and carries on, lets it pass.
class FatalError {
public:
    explicit FatalError(std::string text, int exitStatus = 1)
        : text_(std::move(text)), exitStatus_(exitStatus) {}

    const char* text() const { return text_.c_str(); }
    int exitStatus() const { return exitStatus_; }

private:
    std::string text_;
    int exitStatus_;
};
