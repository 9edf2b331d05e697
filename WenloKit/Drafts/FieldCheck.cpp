/*
 * Checks a draft before it is saved and returns one issue per faulty field, with a text for the
 * user. The title must not be blank; links, email addresses and phone numbers must have the right
 * form. The checks read the draft's trimmed values, so spaces around a value do no harm and blank
 * fields raise no issue. Phone numbers are normalised for the check alone, and the draft is left
 * unchanged.
 */
#include "FieldCheck.h"

#include "WenloKit/Support/Localization.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace wenlo {

namespace {

// Finds a match anywhere in the text, so callers must pass a pattern that is already anchored at
// both ends.
bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    // An expression that does not compile matches nothing.
    return pattern.isValid() && pattern.match(text).hasMatch();
}

bool isWebLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // QUrl lower-cases the scheme; the check is on the scheme as written.
    const QStringView written = QStringView(text).left(text.indexOf(u':'));
    return written == u"https" || written == u"http";
}

bool isEmailAddress(const QString &text)
{
    // \s as in ICU: every Unicode space, the no-break space included.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s<>]+@[^@\\s<>]+\\.[^@\\s<>]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    return matchesWhole(pattern, text);
}

bool isPhoneNumber(const QString &text)
{
    // A plus, a digit other than 0, then 6 to 14 more: 7 to 15 digits in all.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("\\+[1-9][0-9]{6,14}")));
    return matchesWhole(pattern, normalizedPhoneNumber(text));
}

} // namespace

QString normalizedPhoneNumber(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == QChar(0x00A0) || c == u'-' || c == u'(' || c == u')' || c == u'.')
            continue;
        result.append(c);
    }
    // Runs after the separators are gone, so "(00) 47 912 34 567" also becomes "+4791234567". A
    // number without a prefix stays as it is and fails the pattern for want of a plus.
    if (result.startsWith(QStringLiteral("00")))
        result.replace(0, 2, QStringLiteral("+"));
    return result;
}

QList<FieldIssue> entityTypeValidate(const EntityType &type, const EntityDraft &draft)
{
    QList<FieldIssue> issues;
    // The title's issue shares the key space of the fields: while it stands, a field whose own key
    // is "title" is skipped below.
    if (draft.trimmedTitle().isEmpty())
        issues.append({ QStringLiteral("title"), KitText::tr("Add a title.") });

    const FieldValues values = draft.trimmedFields();
    for (const FieldDefinition &field : type.fields) {
        const auto it = values.constFind(field.key);
        // An empty field is no format error; EntityDraft::missingEssentialFields() reports the
        // essential ones.
        if (it == values.cend())
            continue;
        const QString *text = it->asText();
        if (!text)
            continue;
        // A type that defines a key twice still gets one issue for it.
        const bool alreadyIssued = std::any_of(
            issues.cbegin(), issues.cend(), [&](const FieldIssue &issue) { return issue.field == field.key; });
        if (alreadyIssued)
            continue;
        switch (field.kind) {
        case FieldKind::url:
            if (!isWebLink(*text))
                issues.append({ field.key, KitText::tr("Enter a full link starting with https://.") });
            break;
        case FieldKind::email:
            if (!isEmailAddress(*text))
                issues.append({ field.key, KitText::tr("Enter an email address, like name@example.com.") });
            break;
        case FieldKind::phone:
            if (!isPhoneNumber(*text))
                issues.append({ field.key, KitText::tr("Enter the number with country code, like +47 912 34 567.") });
            break;
        default:
            break;
        }
    }
    return issues;
}

} // namespace wenlo
