/*
 * Converts conversation items to saved messages and back, and checks which fields survive for each
 * kind. One group of tests starts from items and must get the same item back; another starts from
 * hand-built messages, including incomplete ones, and checks what they reopen as. The rest pin
 * down the kinds' wire names, the order shared by the two enums, and the equality and hashing of
 * the stored records.
 */
#include "TestSupport.h"

#include "WenloKit/Conversation/ConversationItem.h"
#include "WenloKit/Domain/SavedConversation.h"

#include <QtTest>

using namespace wenlo;

namespace {

// Gives an equal value on every call. Tests rely on that when they compare an item built from one
// call with JSON or a hash built from another.
EmailPreview samplePreview()
{
    return EmailPreview {QUuid(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff")),
                         test::uuid(2),
                         QStringLiteral("thread-1"),
                         {QStringLiteral("anna@example.com")},
                         {},
                         QStringLiteral("Quote"),
                         QStringLiteral("Hi Anna"),
                         false,
                         QString(),
                         false};
}

// The defaults mean no attachments, no draft id and not failed, so a row spells out just the
// fields that matter to it.
SavedMessage saved(SavedMessage::Kind kind, const QString &text, const QStringList &attachments = {},
                   std::optional<QUuid> draftID = std::nullopt, bool failed = false)
{
    return SavedMessage {kind, text, attachments, draftID, failed};
}

} // namespace

class TestSavedConversation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pairs each item with the exact message it should be saved as; fields left out of saved()
    // must come out empty.
    void savesEveryItem_data()
    {
        QTest::addColumn<ConversationItemKind>("item");
        QTest::addColumn<SavedMessage>("expected");
        using K = SavedMessage::Kind;
        using I = ConversationItemKind;

        QTest::newRow("user") << I::user(u"Look at these"_qs, {u"a.pdf"_qs, u"b.png"_qs})
                              << saved(K::user, u"Look at these"_qs, {u"a.pdf"_qs, u"b.png"_qs});
        QTest::newRow("user without attachments") << I::user(u"Hi"_qs) << saved(K::user, u"Hi"_qs);
        QTest::newRow("assistant") << I::assistant(u"Sure."_qs) << saved(K::assistant, u"Sure."_qs);
        QTest::newRow("activity") << I::activity(u"Searched"_qs, false) << saved(K::activity, u"Searched"_qs);
        QTest::newRow("failed activity")
            << I::activity(u"Searched"_qs, true) << saved(K::activity, u"Searched"_qs, {}, std::nullopt, true);
        // A draft is stored by id alone, with empty text.
        QTest::newRow("draft") << I::draft(test::uuid(5)) << saved(K::draft, QString(), {}, test::uuid(5));
        QTest::newRow("question") << I::question(u"Who?"_qs) << saved(K::question, u"Who?"_qs);
        QTest::newRow("notice") << I::notice(u"Stopped"_qs) << saved(K::notice, u"Stopped"_qs);
        // error() takes no failed flag, yet its message is saved with the flag set.
        QTest::newRow("error") << I::error(u"Offline"_qs) << saved(K::error, u"Offline"_qs, {}, std::nullopt, true);
        // The whole preview goes into the text field as JSON, so the message needs no email fields
        // of its own.
        QTest::newRow("email") << I::email(samplePreview())
                               << saved(K::email, QString::fromUtf8(samplePreview().toJSON()));
    }

    void savesEveryItem()
    {
        QFETCH(ConversationItemKind, item);
        QFETCH(SavedMessage, expected);
        // The message produced here, not the expected one, is what gets reopened below. A field
        // missing from both the saving code and the row would therefore still show up as a changed
        // item.
        const SavedMessage message = SavedMessage::fromItem(item);
        QCOMPARE(message, expected);
        // Every item reopens as itself.
        QCOMPARE(ConversationItemKind::fromSaved(message), std::optional(item));
    }

    void emailSurvivesWithEveryField()
    {
        // Empties both address lists and clears the optional revises, so that absent values have
        // to come back absent instead of as some default.
        EmailPreview preview = samplePreview();
        preview.cc = {};
        preview.to = {};
        preview.revises.reset();
        const SavedMessage message = SavedMessage::fromItem(ConversationItemKind::email(preview));
        const auto reopened = ConversationItemKind::fromSaved(message);
        // Both conditions are needed before the next line dereferences the optional and then the
        // email; a failed QVERIFY leaves the test.
        QVERIFY(reopened && reopened->isEmail());
        QCOMPARE(reopened->asEmail()->preview, preview);
    }

    void reopens_data()
    {
        QTest::addColumn<SavedMessage>("message");
        QTest::addColumn<std::optional<ConversationItemKind>>("expected");
        using K = SavedMessage::Kind;
        using I = ConversationItemKind;
        // What fromSaved() answers when a message cannot be turned back into an item.
        const auto nothing = std::optional<ConversationItemKind>();

        // The id is all a draft item holds, so without one there is nothing to rebuild.
        QTest::newRow("draft without id") << saved(K::draft, QString()) << nothing;
        // Text, attachment and failed flag are all filled in, and none of them reaches the item.
        QTest::newRow("draft ignores its text")
            << saved(K::draft, u"stray"_qs, {u"x"_qs}, test::uuid(3), true) << std::optional(I::draft(test::uuid(3)));
        // Valid JSON is not enough: an object without any email fields is refused, just like the
        // plain and empty texts in the next two rows.
        QTest::newRow("email {}") << saved(K::email, u"{}"_qs) << nothing;
        QTest::newRow("email not JSON") << saved(K::email, u"Hi Anna"_qs) << nothing;
        QTest::newRow("email empty") << saved(K::email, QString()) << nothing;
        // Two keys are enough here. The ids come back absent, the lists and subject empty, and the
        // last flag true, although the text mentions none of them and samplePreview() has that
        // flag false.
        QTest::newRow("email in the tool's form")
            << saved(K::email, u"{\"body\":\"Hi\",\"thread_id\":\"t\"}"_qs)
            << std::optional(I::email(EmailPreview {std::nullopt, std::nullopt, u"t"_qs, {}, {}, QString(), u"Hi"_qs,
                                                    false, QString(), true}));
        QTest::newRow("assistant drops attachments")
            << saved(K::assistant, u"Reply"_qs, {u"a.pdf"_qs}) << std::optional(I::assistant(u"Reply"_qs));
        // A message with failed unset still reopens as the same error, since the kind alone
        // decides.
        QTest::newRow("error ignores failed")
            << saved(K::error, u"Offline"_qs, {}, std::nullopt, false) << std::optional(I::error(u"Offline"_qs));
        QTest::newRow("notice ignores draft id")
            << saved(K::notice, u"N"_qs, {}, test::uuid(1), true) << std::optional(I::notice(u"N"_qs));
        // Unlike a notice, an activity carries the failed flag into its item; the attachment is
        // dropped.
        QTest::newRow("activity keeps failed")
            << saved(K::activity, u"Ran"_qs, {u"x"_qs}, std::nullopt, true)
            << std::optional(I::activity(u"Ran"_qs, true));
    }

    void reopens()
    {
        QFETCH(SavedMessage, message);
        QFETCH(std::optional<ConversationItemKind>, expected);
        QCOMPARE(ConversationItemKind::fromSaved(message), expected);
    }

    void kindFromWireName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<SavedMessage::Kind>>("expected");
        using K = SavedMessage::Kind;
        // Names and kinds are paired by position, so the list of names has to follow the order in
        // which allCases() returns the kinds.
        const QList<K> kinds = allCases<K>();
        const QStringList names {u"user"_qs,   u"assistant"_qs, u"activity"_qs, u"draft"_qs,
                                 u"question"_qs, u"notice"_qs,    u"error"_qs,    u"email"_qs};
        // Keeps kinds[i] below within range. It also fails when a kind is added without its name,
        // or the other way round.
        QCOMPARE(kinds.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            QTest::addRow("%s", qPrintable(names[i])) << names[i] << std::optional(kinds[i]);
        // Matching is exact: neither a different case nor an added hyphen is forgiven.
        QTest::newRow("User") << u"User"_qs << std::optional<K>();
        QTest::newRow("e-mail") << u"e-mail"_qs << std::optional<K>();
        QTest::newRow("empty") << QString() << std::optional<K>();
    }

    void kindFromWireName()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<SavedMessage::Kind>, expected);
        QCOMPARE(fromWireName<SavedMessage::Kind>(text), expected);
    }

    void itemKindsFollowTheStoredOrder()
    {
        // The item cases and the stored kinds are listed in the same order.
        QCOMPARE(int(ConversationItemKind::Case::email), int(SavedMessage::Kind::email));
        // Checks the factories as well, since equal enum numbers alone do not show that email()
        // and draft() set the right case.
        QCOMPARE(ConversationItemKind::email(samplePreview()).itemCase(), ConversationItemKind::Case::email);
        QCOMPARE(ConversationItemKind::draft(test::uuid(1)).itemCase(), ConversationItemKind::Case::draft);
        // Same text in different cases is a different item.
        QVERIFY(ConversationItemKind::notice(u"x"_qs) != ConversationItemKind::error(u"x"_qs));
        // Equal hashes would be legal for different items, so this checks something stronger for
        // the pair: the case takes part in the hash along with the text.
        QVERIFY(qHash(ConversationItemKind::notice(u"x"_qs), 1) != qHash(ConversationItemKind::error(u"x"_qs), 1));
        // Two previews built separately but equal have to hash alike, or lookups in a QHash would
        // miss.
        QCOMPARE(qHash(ConversationItemKind::email(samplePreview()), 1),
                 qHash(ConversationItemKind::email(samplePreview()), 1));
    }

    void recordsCompareByEveryField()
    {
        const SavedConversation conversation {test::uuid(1), u"Pricing"_qs, test::uuid(2), 12,
                                              test::utc("2026-03-01T00:30:00Z")};
        // Each variant changes one field of a copy, so the difference found can come only from
        // that field.
        SavedConversation noSession = conversation;
        noSession.claudeSessionID.reset();
        QVERIFY(noSession != conversation);
        QVERIFY(qHash(noSession, 1) != qHash(conversation, 1));
        SavedConversation moreMessages = conversation;
        moreMessages.messageCount = 13;
        QVERIFY(moreMessages != conversation);
        // The seed is the same on both sides; hashes taken with different seeds could not be
        // compared.
        QCOMPARE(qHash(SavedConversation(conversation), 1), qHash(conversation, 1));

        // Same attachments in another order: the order counts for equality and for the hash.
        const SavedMessage message = saved(SavedMessage::Kind::user, u"Hi"_qs, {u"a"_qs, u"b"_qs});
        const SavedMessage swapped = saved(SavedMessage::Kind::user, u"Hi"_qs, {u"b"_qs, u"a"_qs});
        QVERIFY(message != swapped);
        QVERIFY(qHash(message, 1) != qHash(swapped, 1));
    }
};

WENLO_TEST_MAIN(TestSavedConversation)
#include "tst_savedconversation.moc"
