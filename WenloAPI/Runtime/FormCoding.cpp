/*
 * Converts between URL-encoded form bytes and a flat JsonObject. Writing encodes a space as "%20"
 * and a plus as "%2B", and reading restores both.
 */
#include "FormCoding.h"

#include <QUrl>

namespace wenlo::Wire {

namespace {

QString decodeComponent(QByteArrayView part)
{
    // Forms write a space as "+".
    QByteArray bytes = part.toByteArray();
    // Must come before percent-decoding: "a+b%2Bc" gives "a b+c", where the other order would lose
    // the encoded plus.
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

JsonObject readForm(QByteArrayView bytes)
{
    JsonObject object;
    for (const QByteArray &pair : bytes.toByteArray().split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" splits, so "k=a=b" holds "a=b". "k=" is an empty text, while "=v" and
        // "k" throw.
        const qsizetype equals = pair.indexOf('=');
        if (equals <= 0)
            throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                                QStringLiteral("The form field \"%1\" has no name or no value.")
                                    .arg(decodeComponent(pair.left(qMax<qsizetype>(equals, 0)))));
        object.insert(decodeComponent(pair.left(equals)), decodeComponent(pair.mid(equals + 1)));
    }
    return object;
}

QByteArray writeForm(const JsonObject &object)
{
    QByteArray form;
    for (const auto &[name, value] : object) {
        if (!form.isEmpty())
            form += '&';
        const QString text = value.isString() ? value.toString() : QString::fromUtf8(writeJson(value));
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(text);
    }
    return form;
}

} // namespace wenlo::Wire
