#pragma once

// Turns the fuzzer's bytes into a text: UTF-8 mostly, and, when the first
// byte is odd, raw UTF-16 code units, so that lone surrogates and every
// character reach the readers too.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace wenlo::fuzz {

inline QString textOf(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    const bool utf16 = data[0] & 1;
    ++data;
    --size;
    if (utf16)
        return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Stops the run, so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

// Texts short enough for the backtracking patterns of the oracle.
constexpr qsizetype oracleLimit = 200;

} // namespace wenlo::fuzz
