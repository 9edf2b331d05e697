/*
 * Converts a proposed e-mail to JSON and back. Reading takes two stages: the text is first read
 * into a struct of optionals, which checks types and records which keys were present, and then the
 * preview is filled from it with defaults for what was absent. Keeping absence apart from
 * emptiness is what lets one spelling of a key take precedence over the other. A failure at either
 * stage gives no preview at all, not a partly filled one.
 */
#include "EmailPreview.h"

#include "WenloKit/Support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace wenlo {

QByteArray EmailPreview::toJSON() const
{
    QJsonObject object;
    if (proposalID)
        object.insert(QLatin1String("proposalID"), uuidUpper(*proposalID));
    if (revises)
        object.insert(QLatin1String("revises"), uuidUpper(*revises));
    // From here on the fields are written even when empty or false, unlike the two ids above.
    object.insert(QLatin1String("threadID"), threadID);
    object.insert(QLatin1String("to"), QJsonArray::fromStringList(to));
    object.insert(QLatin1String("cc"), QJsonArray::fromStringList(cc));
    object.insert(QLatin1String("subject"), subject);
    object.insert(QLatin1String("body"), body);
    object.insert(QLatin1String("reply"), reply);
    object.insert(QLatin1String("signature"), signature);
    object.insert(QLatin1String("includesSignature"), includesSignature);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

namespace {

// What the JSON object holds, every key optional. A key with a value of the
// wrong type marks the whole object unreadable.
struct Wire {
    // Two spellings of the same id are kept apart here; fromJSON chooses between them once
    // everything is read.
    std::optional<QUuid> emailProposalID;
    std::optional<QUuid> proposalID;
    std::optional<QUuid> revises;
    std::optional<QString> threadIDSnake;
    std::optional<QString> threadID;
    std::optional<QStringList> to;
    std::optional<QStringList> cc;
    std::optional<QString> subject;
    std::optional<QString> body;
    std::optional<bool> reply;
    std::optional<QString> signature;
    std::optional<bool> includesSignature;
};

// Copies typed values out of a JSON object. A missing key leaves the field unset, while a wrong
// type sets a failure flag that no later read clears, so the caller can make all its reads in a
// row and ask failed() once.
class WireReader
{
public:
    explicit WireReader(const QJsonObject &object)
        : m_object(object)
    {
    }

    bool failed() const { return m_failed; }

    void string(QLatin1String key, std::optional<QString> &field)
    {
        // QJsonObject::value gives an undefined value for an absent key, which isMissing then
        // accepts without a failure.
        const QJsonValue value = m_object.value(key);
        if (isMissing(value))
            return;
        if (!value.isString())
            return fail();
        field = value.toString();
    }

    void boolean(QLatin1String key, std::optional<bool> &field)
    {
        const QJsonValue value = m_object.value(key);
        if (isMissing(value))
            return;
        if (!value.isBool())
            return fail();
        field = value.toBool();
    }

    void strings(QLatin1String key, std::optional<QStringList> &field)
    {
        const QJsonValue value = m_object.value(key);
        if (isMissing(value))
            return;
        if (!value.isArray())
            return fail();
        // Collected aside, so the field stays unset if an element turns out to be wrong. A null
        // inside the array is a failure too, since isMissing looks only at the value as a whole.
        QStringList list;
        for (const QJsonValue &element : value.toArray()) {
            if (!element.isString())
                return fail();
            list.append(element.toString());
        }
        field = std::move(list);
    }

    void uuid(QLatin1String key, std::optional<QUuid> &field)
    {
        const QJsonValue value = m_object.value(key);
        if (isMissing(value))
            return;
        if (!value.isString())
            return fail();
        // Text that is present but is no UUID fails the whole read instead of counting as absent,
        // and so does an empty string if parseUuid gives nothing for it.
        const auto id = parseUuid(value.toString());
        if (!id)
            return fail();
        field = *id;
    }

private:
    // An explicit null counts the same as an absent key, so {"reply": null} reads as no reply key.
    static bool isMissing(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }
    void fail() { m_failed = true; }

    // A reference, not a copy: the object must outlive the reader, as it does in readWire, where
    // it is declared first.
    const QJsonObject &m_object;
    bool m_failed = false;
};

std::optional<Wire> readWire(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Both tests are needed: "[1]" parses without an error but is an array, not an object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    Wire wire;
    WireReader reader(object);
    reader.uuid(QLatin1String("email_proposal_id"), wire.emailProposalID);
    reader.uuid(QLatin1String("proposalID"), wire.proposalID);
    reader.uuid(QLatin1String("revises"), wire.revises);
    reader.string(QLatin1String("thread_id"), wire.threadIDSnake);
    reader.string(QLatin1String("threadID"), wire.threadID);
    reader.strings(QLatin1String("to"), wire.to);
    reader.strings(QLatin1String("cc"), wire.cc);
    reader.string(QLatin1String("subject"), wire.subject);
    reader.string(QLatin1String("body"), wire.body);
    reader.boolean(QLatin1String("reply"), wire.reply);
    reader.string(QLatin1String("signature"), wire.signature);
    reader.boolean(QLatin1String("includesSignature"), wire.includesSignature);
    // Must come after the last read, or a later key of the wrong type would go unnoticed.
    if (reader.failed())
        return std::nullopt;
    return wire;
}

} // namespace

std::optional<EmailPreview> EmailPreview::fromJSON(QByteArrayView json)
{
    const std::optional<Wire> wire = readWire(json.toByteArray());
    // Only the body is required, and an empty string satisfies that. The check also permits the
    // plain dereference of wire->body further down.
    if (!wire || !wire->body)
        return std::nullopt;

    EmailPreview preview;
    // The proposal tool's snake_case keys win, even when they hold an empty text.
    preview.proposalID = wire->emailProposalID ? wire->emailProposalID : wire->proposalID;
    preview.revises = wire->revises;
    // A null thread_id counts as absent and lets threadID through: {"thread_id": null, "threadID":
    // "a"} gives "a".
    preview.threadID = wire->threadIDSnake.value_or(wire->threadID.value_or(QString()));
    preview.to = wire->to.value_or(QStringList());
    preview.cc = wire->cc.value_or(QStringList());
    preview.subject = wire->subject.value_or(QString());
    preview.body = *wire->body;
    preview.reply = wire->reply.value_or(false);
    preview.signature = wire->signature.value_or(QString());
    // Defaults to true, unlike reply, in step with the member's initial value in the struct.
    preview.includesSignature = wire->includesSignature.value_or(true);
    return preview;
}

std::optional<EmailPreview> EmailPreview::fromJSON(const QString &json)
{
    // The temporary UTF-8 bytes live until the full expression ends, so the view stays valid
    // throughout the call. The explicit view also selects the overload that does the reading.
    return fromJSON(QByteArrayView(json.toUtf8()));
}

} // namespace wenlo
