/*
 * Checks how an ActionProposal presents itself, how its status maps to wire names, and how it
 * compares and hashes. The helpers build the same pending e-mail proposal on every call, so a test
 * can change one part and compare the result with a fresh one. Qt Test pairs each test slot with
 * the slot of the same name ending in _data and runs it once per row, fetching the columns by
 * name.
 */
#include "TestSupport.h"

#include "WenloKit/Business/ActionProposal.h"

#include <QtTest>

using namespace wenlo;

namespace {

// Two recipients are needed so that a test can change the last one and leave the first as it was.
EmailPreview email(const QString &subject, bool reply)
{
    EmailPreview preview;
    preview.to = {QStringLiteral("anna@example.com"), QStringLiteral("bo@example.com")};
    preview.subject = subject;
    preview.body = QStringLiteral("Hi");
    preview.reply = reply;
    return preview;
}

// Identifiers and time are fixed, so two calls with the same arguments give equal proposals. A
// random identifier or the current time here would break the equality tests below.
ActionProposal proposal(const QString &subject = QStringLiteral("Quote"), bool reply = false)
{
    return ActionProposal {test::uuid(1),
                           ActionProposal::Content::email(email(subject, reply)),
                           ActionProposal::Status::pending,
                           QStringLiteral("Anna asked for a quote."),
                           false,
                           test::uuid(2),
                           std::nullopt,
                           std::nullopt,
                           QString(),
                           test::utc("2026-03-01T00:30:00Z")};
}

} // namespace

class TestActionProposal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleAndKindLabel_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kindLabel");
        QTest::addColumn<QString>("titleNb");
        QTest::addColumn<QString>("kindLabelNb");
        QTest::newRow("new e-mail") << u"Quote"_qs << false << u"Quote"_qs << u"Email"_qs << u"Quote"_qs
                                    << u"E-post"_qs;
        // An empty subject falls back to the general word for the title. The fallback ignores the
        // reply flag: a reply without subject is still titled "Email", while its kind label says
        // "Reply".
        QTest::newRow("no subject") << QString() << false << u"Email"_qs << u"Email"_qs << u"E-post"_qs
                                    << u"E-post"_qs;
        // Only an empty subject triggers the fallback. A single blank is neither trimmed nor
        // replaced.
        QTest::newRow("blank subject is kept") << u" "_qs << false << u" "_qs << u"Email"_qs << u" "_qs << u"E-post"_qs;
        QTest::newRow("reply without subject")
            << QString() << true << u"Email"_qs << u"Reply"_qs << u"E-post"_qs << u"Svar"_qs;
        QTest::newRow("reply") << u"Re: Quote"_qs << true << u"Re: Quote"_qs << u"Reply"_qs << u"Re: Quote"_qs
                               << u"Svar"_qs;
    }

    void titleAndKindLabel()
    {
        QFETCH(QString, subject);
        QFETCH(bool, reply);
        const ActionProposal p = proposal(subject, reply);
        QTEST(p.title(), "title");
        QTEST(p.kindLabel(), "kindLabel");
        // Computed afresh, so they follow the current language.
        test::LocaleScope nb(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        QTEST(p.title(), "titleNb");
        QTEST(p.kindLabel(), "kindLabelNb");
    }

    void statusFromWireName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ActionProposal::Status>>("expected");
        using S = ActionProposal::Status;
        QTest::newRow("pending") << u"pending"_qs << std::optional(S::pending);
        QTest::newRow("done") << u"done"_qs << std::optional(S::done);
        QTest::newRow("dismissed") << u"dismissed"_qs << std::optional(S::dismissed);
        QTest::newRow("failed") << u"failed"_qs << std::optional(S::failed);
        QTest::newRow("superseded") << u"superseded"_qs << std::optional(S::superseded);
        // Matching is exact. A capital, a leading blank, an unknown word and an empty text all
        // give an empty optional, not a default status.
        QTest::newRow("Pending") << u"Pending"_qs << std::optional<S>();
        QTest::newRow("leading blank") << u" done"_qs << std::optional<S>();
        QTest::newRow("sent") << u"sent"_qs << std::optional<S>();
        QTest::newRow("empty") << QString() << std::optional<S>();
    }

    void statusFromWireName()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ActionProposal::Status>, expected);
        QCOMPARE(fromWireName<ActionProposal::Status>(text), expected);
        // The way back is checked only for rows that have a status; the others have nothing to
        // turn into text.
        if (expected)
            QCOMPARE(wireString(*expected), text);
    }

    void differsInAnyField_data()
    {
        QTest::addColumn<ActionProposal>("changed");
        // p is rebuilt before each new change, so every row differs from the original in one place
        // only.
        ActionProposal p = proposal();
        p.status = ActionProposal::Status::done;
        QTest::newRow("status") << p;
        p = proposal();
        p.error = u"Mailbox unreachable"_qs;
        QTest::newRow("error") << p;
        p = proposal();
        // This is a copy, so the changed preview has to be put back through Content::email to
        // reach the proposal.
        EmailPreview preview = *p.content.asEmail();
        preview.to.last() = u"bo@example.org"_qs;
        p.content = ActionProposal::Content::email(preview);
        QTest::newRow("one recipient") << p;
        p = proposal();
        p.conversationID.reset();
        QTest::newRow("conversation absent") << p;
        p = proposal();
        // An optional holding an empty URL is not the same as no URL, so this must count as a
        // difference.
        p.resultURL = QUrl();
        QTest::newRow("empty result URL present") << p;
        p = proposal();
        p.createdAt = p.createdAt.addMSecs(1);
        QTest::newRow("created a millisecond later") << p;
    }

    void differsInAnyField()
    {
        QFETCH(ActionProposal, changed);
        const ActionProposal original = proposal();
        // The identifiers match, so the inequality below has to come from the other fields.
        QCOMPARE(changed.id, original.id);
        QVERIFY(changed != original);
        // Both sides use the same seed, or the hashes could not be compared. Unequal values may
        // share a hash in general; this holds for the fixed inputs of these rows.
        QVERIFY(qHash(changed, 9) != qHash(original, 9));
    }

    void equalProposalsHashAlike()
    {
        QCOMPARE(proposal(), proposal());
        QCOMPARE(qHash(proposal(), 9), qHash(proposal(), 9));
        // The same two proposals in swapped order must make an unequal list.
        const QList<ActionProposal> list {proposal(), proposal(u"Other"_qs)};
        QCOMPARE(list, (QList<ActionProposal> {proposal(), proposal(u"Other"_qs)}));
        QVERIFY(list != (QList<ActionProposal> {proposal(u"Other"_qs), proposal()}));
    }
};

WENLO_TEST_MAIN(TestActionProposal)
#include "tst_actionproposal.moc"
