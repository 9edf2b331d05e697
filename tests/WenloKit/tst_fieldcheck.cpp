/*
 * Checks which draft values entityTypeValidate accepts, the exact issue it returns for each
 * rejected one, and how normalizedPhoneNumber rewrites a number. Small builders make a supplier
 * type and a draft holding one value, so a row in the values table needs just a field key, a text
 * and the expected message. The other tests cover what one row can't show: the order of issues, a
 * repeated field key, values that aren't text and messages in Norwegian. Messages are compared
 * whole, so a change of wording fails here.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/FieldCheck.h"

#include <QtTest>

using namespace wenlo;

namespace {

// Decodes as UTF-8 because some rows hold characters outside ASCII, such as å and the no-break
// space. Read as Latin-1, each of those would become two or more characters and the rows would
// test something else.
QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// The label can repeat the key because an expected issue holds only the key and the message.
FieldDefinition field(const char *key, FieldKind kind)
{
    FieldDefinition definition;
    definition.key = str(key);
    definition.label = str(key);
    definition.kind = kind;
    return definition;
}

// A supplier type with one field of each checked kind, and an unchecked one.
EntityType supplierType()
{
    EntityType type;
    type.key = str("supplier");
    // The order matters: titleFirstThenTypeOrder expects its issues as phone, website, email, the
    // order of the checked fields here.
    type.fields = { field("notes", FieldKind::text), field("phone", FieldKind::phone), field("website", FieldKind::url),
        field("email", FieldKind::email) };
    return type;
}

// The title is filled in so that the given value is the only thing that can fail. Tests of the
// title overwrite it afterwards.
EntityDraft draftWith(const char *key, const FieldValue &value)
{
    EntityDraft draft;
    draft.typeKey = str("supplier");
    draft.title = str("Acme");
    draft.fields.insert(str(key), value);
    return draft;
}

// These are the English texts. A test that switches the locale has to spell out its own.
const QString linkMessage = str("Enter a full link starting with https://.");
const QString emailMessage = str("Enter an email address, like name@example.com.");
const QString phoneMessage = str("Enter the number with country code, like +47 912 34 567.");

} // namespace

class TestFieldCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: passes

        QTest::newRow("https link") << str("website") << str("https://example.com/a?b=c") << QString();
        QTest::newRow("http link") << str("website") << str("http://example.com") << QString();
        // White space around the link is ignored, while a space inside it fails, as a later row
        // shows.
        QTest::newRow("link with white space around") << str("website") << str("  https://example.com\n") << QString();
        QTest::newRow("bare domain") << str("website") << str("example.com") << linkMessage;
        QTest::newRow("ftp link") << str("website") << str("ftp://example.com/file") << linkMessage;
        QTest::newRow("mailto link") << str("website") << str("mailto:ola@example.com") << linkMessage;
        // The right prefix is not enough; a host has to follow it.
        QTest::newRow("no host") << str("website") << str("https://") << linkMessage;
        // The prefix is matched case-sensitively, so capitals fail even with a valid host.
        QTest::newRow("scheme not as written") << str("website") << str("HTTPS://example.com") << linkMessage;
        QTest::newRow("space inside link") << str("website") << str("https://exa mple.com") << linkMessage;

        QTest::newRow("email") << str("email") << str("ola.nordmann@example.co.uk") << QString();
        QTest::newRow("non-ASCII email") << str("email") << str("åse@eksempel.no") << QString();
        QTest::newRow("email with space") << str("email") << str("ola nordmann@example.com") << emailMessage;
        // A no-break space counts as white space here, so a check for the plain space alone would
        // miss this row.
        QTest::newRow("email with no-break space") << str("email") << str("ola\u00A0n@example.com") << emailMessage;
        QTest::newRow("email in brackets") << str("email") << str("<ola@example.com>") << emailMessage;
        QTest::newRow("two @") << str("email") << str("ola@home@example.com") << emailMessage;
        QTest::newRow("no dot after @") << str("email") << str("ola@localhost") << emailMessage;
        QTest::newRow("dot at the end") << str("email") << str("ola@example.") << emailMessage;

        QTest::newRow("phone as in the message") << str("phone") << str("+47 912 34 567") << QString();
        QTest::newRow("phone with 00") << str("phone") << str("0047 912 34 567") << QString();
        // Brackets, hyphens, dots and spaces only group the digits, so this is the same number as
        // +4791234567.
        QTest::newRow("phone grouped") << str("phone") << str("+47 (912) 34-56.7") << QString();
        QTest::newRow("phone with no-break spaces")
            << str("phone") << str("+47\u00A0912\u00A034\u00A0567") << QString();
        QTest::newRow("phone without country code") << str("phone") << str("912 34 567") << phoneMessage;
        // Ten digits are within the allowed length, so it is the 0 straight after the + that makes
        // this fail.
        QTest::newRow("phone starting +0") << str("phone") << str("+0912345678") << phoneMessage;
        QTest::newRow("phone with a letter") << str("phone") << str("+47 912 34 56A") << phoneMessage;
        // This row and the next three pin both ends of the length range: 7 to 15 digits after the
        // +, so 6 and 16 fail.
        QTest::newRow("phone + 6 digits") << str("phone") << str("+123456") << phoneMessage;
        QTest::newRow("phone + 7 digits") << str("phone") << str("+1234567") << QString();
        QTest::newRow("phone + 15 digits") << str("phone") << str("+123456789012345") << QString();
        QTest::newRow("phone + 16 digits") << str("phone") << str("+1234567890123456") << phoneMessage;
        // These are ten Arabic-Indic digits, a valid length. They fail because only ASCII digits
        // count, which a Unicode-wide test such as QChar::isDigit would not enforce.
        QTest::newRow("phone with non-ASCII digits") << str("phone") << str("+٤٧٩١٢٣٤٥٦٧") << phoneMessage;

        // A blank value passes whatever the kind of field: the format is checked only once
        // something is filled in.
        QTest::newRow("blank link") << str("website") << str("   ") << QString();
        QTest::newRow("empty email") << str("email") << QString() << QString();
        QTest::newRow("unchecked kind") << str("notes") << str("not a link") << QString();
        // The fields of the type decide what is checked, so a value under a key the type doesn't
        // have raises no issue.
        QTest::newRow("key the type lacks") << str("fax") << str("nonsense") << QString();
    }

    void values()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);

        // qPrintable points into a temporary that lives until the end of this full expression.
        // That is long enough, as draftWith copies the key into a QString.
        const auto issues = entityTypeValidate(supplierType(), draftWith(qPrintable(key), FieldValue::text(value)));
        // The parentheses around the expected list keep the commas inside its braces from
        // splitting the macro's arguments.
        if (message.isEmpty())
            QCOMPARE(issues, QList<FieldIssue> {});
        else
            QCOMPARE(issues, (QList<FieldIssue> { { key, message } }));
    }

    void nonTextValuesAreNotChecked()
    {
        // As text, both 12 and example.com would fail in these fields. They pass because the value
        // is a number in one case and a list in the other.
        QCOMPARE(entityTypeValidate(supplierType(), draftWith("phone", FieldValue::number(12))), QList<FieldIssue> {});
        QCOMPARE(entityTypeValidate(supplierType(), draftWith("website", FieldValue::list({ str("example.com") }))),
            QList<FieldIssue> {});
    }

    void titleFirstThenTypeOrder()
    {
        // The values go in as email, website, phone, and by alphabet they would be email, phone,
        // website. Neither is the expected order, so only the order of the type's fields can
        // satisfy the comparison.
        EntityDraft draft = draftWith("email", FieldValue::text(str("nope")));
        draft.title = str("  \n ");
        draft.fields.insert(str("website"), FieldValue::text(str("example.com")));
        draft.fields.insert(str("phone"), FieldValue::text(str("123")));
        const QList<FieldIssue> expected { { str("title"), str("Add a title.") }, { str("phone"), phoneMessage },
            { str("website"), linkMessage }, { str("email"), emailMessage } };
        QCOMPARE(entityTypeValidate(supplierType(), draft), expected);

        // Without checked kinds, only the title can fail.
        EntityType plain;
        // Here email is a plain text field, so "nope" passes, and the draft's phone and website
        // values have no field to check them.
        plain.fields = { field("email", FieldKind::text) };
        QCOMPARE(entityTypeValidate(plain, draft), (QList<FieldIssue> { { str("title"), str("Add a title.") } }));
    }

    void oneIssuePerField()
    {
        EntityType twice = supplierType();
        // Both definitions reject the value, yet the key may be reported only once.
        twice.fields.append(field("website", FieldKind::url));
        const auto issues = entityTypeValidate(twice, draftWith("website", FieldValue::text(str("example.com"))));
        QCOMPARE(issues, (QList<FieldIssue> { { str("website"), linkMessage } }));
    }

    void norwegianMessages()
    {
        // Has to be a named object: a temporary would be destroyed at the end of this statement,
        // before the validation runs.
        test::LocaleScope nb(QLocale(str("nb_NO")));
        EntityDraft draft = draftWith("phone", FieldValue::text(str("912 34 567")));
        // An empty title gives the same issue as one with only white space.
        draft.title.clear();
        const QList<FieldIssue> expected { { str("title"), str("Legg til en tittel.") },
            { str("phone"), str("Skriv inn nummeret med landskode, for eksempel +47 912 34 567.") } };
        QCOMPARE(entityTypeValidate(supplierType(), draft), expected);
    }

    void normalizedPhoneNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouping removed") << str("+47 (912) 34-56.7") << str("+4791234567");
        // Normalizing doesn't judge the result: +47912 has five digits, too few for the check
        // above, and is returned all the same.
        QTest::newRow("00 becomes +") << str("00 47 912") << str("+47912");
        QTest::newRow("0 alone stays") << str("0 912") << str("0912");
        // The slash and the tab are kept, so odd input isn't quietly turned into a plausible
        // number.
        QTest::newRow("other characters stay") << str("+47/912\t34") << str("+47/912\t34");
        QTest::newRow("only the leading 00") << str("+4700") << str("+4700");
    }

    void normalizedPhoneNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The qualifier is needed because the test slot has the same name and would hide the
        // function inside this class.
        QCOMPARE(wenlo::normalizedPhoneNumber(text), expected);
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
WENLO_TEST_MAIN(TestFieldCheck)
#include "tst_fieldcheck.moc"
