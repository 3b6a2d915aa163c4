#pragma once

// Invariant checks that stay on in every build. A failed one prints
// "Assertion failed: <condition>, file <file>, line <n>" on stderr and aborts.
// The file is the short source name the program reports ("buffer", "drawbuff"...).
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

#define TY_ASSERT(cond, file)                                                                      \
    do {                                                                                           \
        if (!(cond)) assertionFailed(#cond, file, __LINE__);                                       \
    } while (0)

// As TY_ASSERT, reporting text as the condition (for conditions whose report text is not
// what the formatted source would spell).
#define TY_ASSERT_TEXT(cond, text, file)                                                           \
    do {                                                                                           \
        if (!(cond)) assertionFailed(text, file, __LINE__);                                        \
    } while (0)
