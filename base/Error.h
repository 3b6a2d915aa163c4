#pragma once

#include <new>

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
