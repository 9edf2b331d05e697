#include "Text.h"

#include <QTextBoundaryFinder>

namespace wenlo {

namespace {

bool isRegionalIndicator(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || !text[at].isHighSurrogate() || !text[at + 1].isLowSurrogate())
        return false;
    const char32_t code = QChar::surrogateToUcs4(text[at], text[at + 1]);
    return code >= 0x1F1E6 && code <= 0x1F1FF;
}

// Walks a text one user-perceived character at a time. Qt's finder pairs the
// regional indicators of flags wrongly after an emoji ("🎉🇳🇴🇸🇪" breaks inside
// both flags), so two of them are taken here as one character, with the
// marks that follow.
class Characters
{
public:
    explicit Characters(QStringView text)
        : m_text(text)
        , m_finder(QTextBoundaryFinder::Grapheme, text.data(), text.size())
    {
    }

    // The end of the next character; -1 after the last.
    qsizetype next()
    {
        if (m_position >= m_text.size())
            return -1;
        if (isRegionalIndicator(m_text, m_position) && isRegionalIndicator(m_text, m_position + 2)) {
            const qsizetype pair = m_position + 4;
            m_finder.setPosition(pair);
            m_position = isRegionalIndicator(m_text, pair) || m_finder.isAtBoundary() ? pair : m_finder.toNextBoundary();
        } else {
            m_finder.setPosition(m_position);
            m_position = m_finder.toNextBoundary();
        }
        return m_position;
    }

private:
    QStringView m_text;
    QTextBoundaryFinder m_finder;
    qsizetype m_position = 0;
};

} // namespace

qsizetype characterCount(QStringView text)
{
    Characters characters(text);
    qsizetype count = 0;
    while (characters.next() != -1)
        ++count;
    return count;
}

QString leftCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return {};
    Characters characters(text);
    qsizetype position = 0;
    for (qsizetype i = 0; i < count; ++i) {
        position = characters.next();
        if (position == -1)
            return text;
    }
    return text.left(position);
}

QString trimmedSpacesAndTabs(QStringView text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString uuidUpper(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString uuidLower(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

std::optional<QUuid> parseUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return std::nullopt;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

// The first letter of each word in upper case, the others in lower case. A
// word is a run of letters, marks and digits; case mapping follows Unicode,
// never the process locale.
QString capitalizedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width
            = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString character = text.sliced(i, width);
        const char32_t codePoint
            = width == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const bool partOfWord = QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
        if (!partOfWord)
            result.append(character);
        else if (atWordStart)
            result.append(character.toUpper());
        else
            result.append(character.toLower());
        atWordStart = !partOfWord;
        i += width;
    }
    return result;
}

} // namespace wenlo
