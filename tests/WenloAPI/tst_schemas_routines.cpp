/*
 * Checks routine runs, their actions and the e-mail types that go with them. Valid JSON texts sit
 * at namespace scope, and failure rows are made by replacing or cutting a piece of them. Two
 * shared tables connect the type name in a row to the check for its C++ type. The last two slots
 * cover input that refuses unknown keys and an enum with a single case.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Routines.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<RoutineRun>("RoutineRun"),
    test::roundTrip<Action>("Action"),
    test::roundTrip<EmailActionInput>("EmailActionInput"),
    test::roundTrip<MailDraft>("MailDraft"),
};

// The key "runs" stands for a whole list, so that a bad element can be tested in its place.
const std::map<QString, test::Failing> failing {
    test::failing<RoutineRun>("RoutineRun"),       test::failing<QList<RoutineRun>>("runs"),
    test::failing<Action>("Action"),               test::failing<EmailAction>("EmailAction"),
    test::failing<EmailActionInput>("EmailActionInput"), test::failing<MailDraft>("MailDraft"),
};

const QByteArray run = R"({"id":"r","routine_id":"e","title":"T","reason":"event","subjects":[],"status":"running",)"
                       R"("attempts":1,"summary":"","error":"","created_at":"2026-03-01T10:00:00Z"})";

// The first text must match run exactly, spaces included, or the document stays valid and the row
// tests nothing. Each match is replaced, so it should occur once; the quotes in "event" help with
// that.
QByteArray runWith(const char *from, const char *to)
{
    // replace() works in place, so it is given a copy and run stays intact for the other rows.
    return QByteArray(run).replace(QByteArray(from), QByteArray(to));
}

const QByteArray action = R"({"id":"a","type":"email_draft","status":"pending","rationale":"","private":false,)"
                          R"("result_url":"","error":"","created_at":"2026-03-01T10:00:00Z",)"
                          R"("updated_at":"2026-03-01T10:00:00Z","replaced":false})";

// As a proposal this is valid. For EmailActionInput, reply and signature are unknown keys.
const char *email = R"({"to":["a"],"cc":["b"],"subject":"s","body":"b","reply":false,"signature":"x"})";

} // namespace

class TestSchemasRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_routines"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_routines"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        // The cut includes the trailing comma; leaving it behind would break the JSON before the
        // missing key is noticed.
        test::addFailure("run without summary", "RoutineRun", runWith(R"("summary":"",)", "").constData(), Kind::keyNotFound, "summary");
        test::addFailure("run without error", "RoutineRun", runWith(R"("error":"",)", "").constData(), Kind::keyNotFound, "error");
        test::addFailure("run without subjects", "RoutineRun", runWith(R"("subjects":[],)", "").constData(), Kind::keyNotFound, "subjects");
        test::addFailure("status in capitals", "RoutineRun", runWith(R"("running")", R"("Running")").constData(),
                         Kind::dataCorrupted, "status");
        test::addFailure("unknown reason", "RoutineRun", runWith(R"("event")", R"("webhook")").constData(), Kind::dataCorrupted,
                         "reason");
        // A fraction is a number with an unusable value, while the text in the next row is the
        // wrong type altogether.
        test::addFailure("attempts a fraction", "RoutineRun", runWith(R"("attempts":1)", R"("attempts":1.5)").constData(),
                         Kind::dataCorrupted, "attempts");
        test::addFailure("attempts a text", "RoutineRun", runWith(R"("attempts":1)", R"("attempts":"1")").constData(),
                         Kind::typeMismatch, "attempts");
        test::addFailure("subject without name", "RoutineRun",
                         runWith(R"("subjects":[])", R"("subjects":[{"kind":"event","id":"i","type":"t"}])").constData(),
                         Kind::keyNotFound, "subjects/Index 0/name");
        // The first run is valid and the second has an unknown status, so the path begins with
        // Index 1. No key precedes it because the list is the outermost value.
        test::addFailure("one bad run fails the list", "runs",
                         (QByteArray("[") + run + ',' + runWith(R"("running")", R"("paused")") + ']').constData(),
                         Kind::dataCorrupted, "Index 1/status");
        // Replacing the sole accepted text shows that even a one-case enum is checked when read.
        test::addFailure("action of another type", "Action",
                         QByteArray(action).replace("email_draft", "sms").constData(), Kind::dataCorrupted, "type");
        test::addFailure("action without result url", "Action",
                         QByteArray(action).replace(R"("result_url":"",)", "").constData(), Kind::keyNotFound, "result_url");
        test::addFailure("proposal without cc", "EmailAction", R"({"to":[],"subject":"s","body":"b","reply":false})",
                         Kind::keyNotFound, "cc");
        test::addFailure("proposal without reply", "EmailAction", R"({"to":[],"cc":[],"subject":"s","body":"b"})",
                         Kind::keyNotFound, "reply");
        // Of the two unknown keys, the path names reply.
        test::addFailure("approved e-mail with the proposal's keys", "EmailActionInput", email, Kind::dataCorrupted, "reply");
        test::addFailure("mail draft replaced as text", "MailDraft", R"({"draft_id":"d","url":"u","replaced":"yes"})",
                         Kind::typeMismatch, "replaced");
    }
    void failures() { test::checkFailure(failing); }

    void strictInputCountsItsUnknownKeys()
    {
        const auto error = test::decodingError<EmailActionInput>(email);
        // The two are reply and signature; the other four keys of the text are accepted.
        QVERIFY2(error.description().contains(u"found 2 unknown"), qPrintable(error.description()));
        // The same object is a valid proposal.
        QCOMPARE(Wire::fromJson<EmailAction>(email).signature, u"x"_qs);
    }

    void singleCaseTypeTakesNoPartInEquality()
    {
        const auto a = Wire::fromJson<Action>(action);
        auto b = a;
        b.replaced = true;
        // The copies differ in replaced alone, which is enough to make them unequal.
        QVERIFY(!(a == b));
        // With one case, two actions cannot differ in type, so leaving it out of equality loses
        // nothing. A second case would change that.
        QCOMPARE(allCases<Action::TypePayload>().size(), 1);
        // The type is still written, as reading requires it to be a known text.
        QCOMPARE(Wire::toJson(a).contains(R"("type":"email_draft")"), true);
    }
};

WENLO_TEST_MAIN(TestSchemasRoutines)
#include "tst_schemas_routines.moc"
