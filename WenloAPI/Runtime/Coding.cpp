/*
 * Holds the non-template half of the JSON coding: the decoder's path and error bookkeeping, the
 * secret-masking counter, the integer and date decoders, and the error texts. Decoders push a step
 * for each key or index, and the step's destructor pops it again. A failure must therefore be
 * recorded while its steps are still alive, since the error copies the path at that moment.
 */
#include "Coding.h"

namespace wenlo::Wire {

namespace {
// A count rather than a flag, so that scopes can nest: with two alive it is 2, and ending the
// inner one leaves 1, which still masks.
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
    if (m_path.size() >= size_t(maxJsonDepth)) {
        fail(DecodingError::Kind::dataCorrupted,
             [] { return QStringLiteral("The value nests deeper than %1 levels.").arg(maxJsonDepth); });
        // This step pushed nothing, so its destructor must pop nothing, or the parent's entry
        // would be lost.
        return Step(*this, false);
    }
    // The item only views its key, so the key's text must outlive the step.
    m_path.push_back(item);
    return Step(*this, true);
}

QStringList Decoder::codingPath() const
{
    QStringList path;
    path.reserve(qsizetype(m_path.size()));
    for (const Item &item : m_path)
        path.append(item.index >= 0 ? QStringLiteral("Index %1").arg(item.index) : item.key.toString());
    return path;
}

void Decoder::keep(DecodingError::Kind kind, QString description, QList<DecodingError> underlying)
{
    m_error.emplace(kind, codingPath(), std::move(description), std::move(underlying));
}

bool Decoder::failWith(DecodingError::Kind kind, QString description, QList<DecodingError> underlying)
{
    // The first failure wins: a later one, noted while unwinding, does not replace the more
    // precise error.
    if (m_keepsErrors && !m_failed)
        keep(kind, std::move(description), std::move(underlying));
    m_failed = true;
    return false;
}

bool Decoder::failKind(const JsonValue &found, QStringView expected)
{
    if (found.isNull())
        return fail(DecodingError::Kind::valueNotFound,
                    [&] { return QStringLiteral("Expected %1 value but found null instead.").arg(expected); });
    return fail(DecodingError::Kind::typeMismatch, [&] {
        return QStringLiteral("Expected to decode %1 but found %2 instead.").arg(expected, found.kindDescription());
    });
}

DecodingError Decoder::takeError()
{
    Q_ASSERT(m_error);
    DecodingError error = std::move(*m_error);
    m_error.reset();
    // Without this reset the next failure would not be kept, and a oneOf collecting one error per
    // alternative would find none to take.
    m_failed = false;
    return error;
}

bool Coding<qint64>::decode(const JsonValue &json, Decoder &decoder, qint64 &out)
{
    if (json.isInteger()) {
        out = json.toInteger();
        return true;
    }
    // A floating number such as 1.5 is the right JSON kind with an unusable value, hence corrupted
    // data and not a type mismatch.
    if (json.isFloating())
        return decoder.fail(DecodingError::Kind::dataCorrupted, [&] {
            return QStringLiteral("Parsed JSON number <%1> does not fit in Int64.")
                .arg(QString::fromUtf8(writeJson(json)));
        });
    return decoder.failKind(json, u"Int64");
}

bool Coding<QDateTime>::decode(const JsonValue &json, Decoder &decoder, QDateTime &out)
{
    if (!json.isString())
        return decoder.failKind(json, u"String");
    if (auto date = FlexibleDateTranscoder::tryDecode(json.toString())) {
        out = *date;
        return true;
    }
    return decoder.fail(DecodingError::Kind::dataCorrupted, [&] {
        return QStringLiteral("Expected date string to be ISO8601-formatted, found \"%1\".").arg(json.toString());
    });
}

QString enumValueError(QStringView text, const QStringList &cases)
{
    // Both arguments go in through one call, so a "%2" inside the text is not itself replaced.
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
