/*
 * Renders a decoding failure, with its nested failures, to text once at construction, so that
 * what() can return a stored pointer without allocating.
 */
#include "DecodingError.h"

namespace wenlo::Wire {

// m_what must stay the last member declared: message() reads the other four, which have to be
// initialised first.
DecodingError::DecodingError(Kind kind, QStringList codingPath, QString description,
                             QList<DecodingError> underlying)
    : m_kind(kind)
    , m_codingPath(std::move(codingPath))
    , m_description(std::move(description))
    , m_underlying(std::move(underlying))
    , m_what(message().toUtf8())
{
}

QString DecodingError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::keyNotFound:
        return QStringLiteral("Key not found");
    case Kind::valueNotFound:
        return QStringLiteral("Value not found");
    case Kind::typeMismatch:
        return QStringLiteral("Type mismatch");
    case Kind::dataCorrupted:
        return QStringLiteral("Data corrupted");
    }
    return {};
}

QString DecodingError::message() const
{
    const QString path = m_codingPath.isEmpty() ? QStringLiteral("(root)")
                                                : m_codingPath.join(u'.');
    QString text = kindName(m_kind) + QStringLiteral(" at ") + path + QStringLiteral(": ") + m_description;
    // A nested message can span several lines; indenting its line breaks by four spaces keeps
    // deeper failures under their own bullet.
    for (const DecodingError &error : m_underlying)
        text += QStringLiteral("\n  - ") + error.message().replace(u'\n', QStringLiteral("\n    "));
    return text;
}

} // namespace wenlo::Wire
