#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace wenlo::Wire {

// Why a payload could not be read, and where: the coding path holds the keys
// and array positions ("Index 2") from the document's root to the value.
class DecodingError : public std::exception
{
public:
    enum class Kind {
        keyNotFound, // a required key (or a discriminator) is missing
        valueNotFound, // null where a value is required; no oneOf alternative fits
        typeMismatch, // a value of the wrong JSON kind
        dataCorrupted, // unknown enumeration text, unknown key in a closed record, bad date, not JSON
    };

    DecodingError(Kind kind, QStringList codingPath, QString description,
                  QList<DecodingError> underlying = {});

    Kind kind() const { return m_kind; }
    const QStringList &codingPath() const { return m_codingPath; }
    const QString &description() const { return m_description; }
    // The failures of every alternative when no oneOf alternative fits.
    const QList<DecodingError> &underlyingErrors() const { return m_underlying; }

    // "Data corrupted at fields.kind: ..." (the root is "(root)").
    QString message() const;
    const char *what() const noexcept override { return m_what.constData(); }

    static QString kindName(Kind kind);

private:
    Kind m_kind;
    QStringList m_codingPath;
    QString m_description;
    QList<DecodingError> m_underlying;
    QByteArray m_what;
};

} // namespace wenlo::Wire
