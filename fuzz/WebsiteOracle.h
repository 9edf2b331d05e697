/*
 * Reduces a page to its title and its readable lines by one replacement after another on the whole
 * HTML. Both functions end by decoding character references through WebsiteReader itself, so that
 * step is shared with the reader and not checked independently.
 */
#pragma once

// The website reader's title and text extraction written with the
// regular expressions that define it. They backtrack, so they serve as a
// reference on ordinary pages only; the reader's own scanner must agree.

#include "WenloKit/Guidance/WebsiteReader.h"
#include "WenloKit/Support/Text.h"

#include <QRegularExpression>
#include <QStringList>

namespace wenlo::oracle {

// Takes the first title only, which may run over several lines; a page without a closed one gives
// an empty string.
inline QString websiteTitle(const QString &html)
{
    static const QRegularExpression pattern(QStringLiteral(R"((?is)<title[^>]*>(.*?)<\/title>)"));
    const auto match = pattern.match(html);
    if (!match.hasMatch())
        return {};
    return WebsiteReader::decodeReferences(match.captured(1)).trimmed();
}

inline QString websiteText(const QString &html)
{
    static const QRegularExpression hidden(
        QStringLiteral(R"((?is)<(script|style|noscript|svg|template|iframe)[^>]*>.*?<\/\1>)"));
    static const QRegularExpression comment(QStringLiteral(R"((?is)<!--.*?-->)"));
    static const QRegularExpression lineBreak(QStringLiteral(
        R"((?i)<\s*(br|\/p|\/h[1-6]|\/li|\/div|\/section|\/tr|\/article|\/header|\/footer)\s*\/?>)"));
    static const QRegularExpression listItem(QStringLiteral(R"((?i)<\s*li[^>]*>)"));
    static const QRegularExpression tag(QStringLiteral(R"(<[^>]+>)"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\x{00A0}]+"));

    QString s = html;
    s.replace(hidden, QStringLiteral(" "));
    s.replace(comment, QStringLiteral(" "));
    // Line ends and list items must be handled before the general tag pattern, which would turn
    // them into spaces.
    s.replace(lineBreak, QStringLiteral("\n"));
    s.replace(listItem, QStringLiteral("\n- "));
    s.replace(tag, QStringLiteral(" "));
    // Decoded after the tags are gone, so that "&lt;b&gt;" survives as text.
    s = WebsiteReader::decodeReferences(s);

    QStringList taken;
    for (const QString &piece : s.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString line = piece;
        line.replace(blanks, QStringLiteral(" "));
        line = trimmedSpacesAndTabs(line);
        if (line == u"-")
            continue;
        // Keeps at most one empty line in a row and none at the start.
        if (line.isEmpty() && !taken.isEmpty() && taken.last().isEmpty())
            continue;
        taken.append(line);
    }
    return taken.join(QLatin1Char('\n')).trimmed();
}

} // namespace wenlo::oracle
