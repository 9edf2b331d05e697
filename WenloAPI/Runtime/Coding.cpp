#include "Coding.h"

namespace wenlo::Wire {

namespace {
thread_local int secretMasks = 0;
}

bool maskingSecrets()
{
    return secretMasks > 0;
}

MaskSecrets::MaskSecrets()
{
    ++secretMasks;
}

MaskSecrets::~MaskSecrets()
{
    --secretMasks;
}

Decoder::Step Decoder::push(Item item)
{
    if (m_path.size() >= size_t(maxJsonDepth))
        fail(DecodingError::Kind::dataCorrupted,
             QStringLiteral("The value nests deeper than %1 levels.").arg(maxJsonDepth));
    m_path.push_back(item);
    return Step(*this);
}

QStringList Decoder::codingPath() const
{
    QStringList path;
    path.reserve(qsizetype(m_path.size()));
    for (const Item &item : m_path)
        path.append(item.index >= 0 ? QStringLiteral("Index %1").arg(item.index) : item.key.toString());
    return path;
}

void Decoder::fail(DecodingError::Kind kind, QString description, QList<DecodingError> underlying) const
{
    throw DecodingError(kind, codingPath(), std::move(description), std::move(underlying));
}

void Decoder::failKind(const JsonValue &found, QStringView expected) const
{
    if (found.isNull())
        fail(DecodingError::Kind::valueNotFound,
             QStringLiteral("Expected %1 value but found null instead.").arg(expected));
    fail(DecodingError::Kind::typeMismatch, QStringLiteral("Expected to decode %1 but found %2 instead.")
                                                 .arg(expected, found.kindDescription()));
}

qint64 Coding<qint64>::decode(const JsonValue &json, Decoder &decoder)
{
    if (json.isInteger())
        return json.toInteger();
    if (json.isFloating())
        decoder.fail(DecodingError::Kind::dataCorrupted,
                     QStringLiteral("Parsed JSON number <%1> does not fit in Int64.")
                         .arg(QString::fromUtf8(writeJson(json))));
    decoder.failKind(json, u"Int64");
}

QDateTime Coding<QDateTime>::decode(const JsonValue &json, Decoder &decoder)
{
    if (!json.isString())
        decoder.failKind(json, u"String");
    if (auto date = FlexibleDateTranscoder::tryDecode(json.toString()))
        return *date;
    decoder.fail(DecodingError::Kind::dataCorrupted,
                 QStringLiteral("Expected date string to be ISO8601-formatted, found \"%1\".")
                     .arg(json.toString()));
}

QString enumValueError(QStringView text, const QStringList &cases)
{
    return QStringLiteral("Cannot initialize from invalid String value \"%1\" (known values: %2).")
        .arg(text, cases.join(QStringLiteral(", ")));
}

QString unknownKeysError(const QStringList &unknownKeys)
{
    return QStringLiteral("Additional properties are not allowed; found %1 unknown key(s): %2.")
        .arg(unknownKeys.size())
        .arg(unknownKeys.join(QStringLiteral(", ")));
}

QString noAlternativeError()
{
    return QStringLiteral("The oneOf structure did not decode into any child schema.");
}

QString unknownDiscriminatorError(QStringView value)
{
    return QStringLiteral("The oneOf structure does not contain the provided discriminator value '%1'.")
        .arg(value);
}

} // namespace wenlo::Wire
