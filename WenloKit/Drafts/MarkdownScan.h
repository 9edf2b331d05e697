#pragma once

// Character classes shared by the Markdown readers, with the meaning that the
// ICU regular-expression classes give them, so that the hand-written scanners
// (linear on any input, where the equivalent patterns backtrack) agree with
// the patterns they stand for. Internal to the core library.

#include <QChar>
#include <QStringView>

#include <unicode/uchar.h>

namespace wenlo::markdown {

// "\s": Unicode White_Space.
inline bool isWhiteSpace(char32_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0d);
    return u_isUWhiteSpace(UChar32(c));
}

// What "." never matches: ICU's line terminators.
inline bool isLineTerminator(char32_t c)
{
    return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// "\d": a Unicode decimal digit.
inline bool isDecimalDigit(char32_t c)
{
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// "\w" as ICU defines it: alphabetic, marks, decimal digits, connector
// punctuation, and the two joiners.
inline bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    if (c == 0x200c || c == 0x200d)
        return true;
    if (u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC))
        return true;
    switch (u_charType(UChar32(c))) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

// Spaces, tabs and the other Unicode space separators, not line breaks.
inline bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c == u' ' || (c.unicode() >= 0x80 && c.category() == QChar::Separator_Space);
}

// The code point that starts at `i` (a lone surrogate stands for itself).
inline char32_t codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

inline qsizetype codePointLength(QStringView text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

// The code point that ends at `i` (i > 0).
inline char32_t codePointBefore(QStringView text, qsizetype i)
{
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], c);
    return c.unicode();
}

} // namespace wenlo::markdown
