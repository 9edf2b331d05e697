/*
 * Checks how an audit event becomes a readable sentence in English and Norwegian, and where it
 * leads when opened. The event's kind, target kind and title choose the phrase, with a generic
 * wording for kinds that have none. The rows cover the finished sentence first, then its parts,
 * the phrases and nouns behind it, the destination and the comparisons. Language comes from the
 * locale in force, so the Norwegian checks run inside a LocaleScope.
 */
#include "TestSupport.h"

#include "WenloKit/Business/Activity.h"

#include <QtTest>

using namespace wenlo;

namespace {

// Fixed identifiers and time leave the arguments as the only difference between events. An empty
// actorName stands for no named actor and an empty actorVia for no tool in between. The change
// count is absent unless a test sets it afterwards.
ActivityEvent auditEvent(const QString &action, const QString &targetKind, const QString &title,
    const QString &actorName = QStringLiteral("Mira"), const QString &actorVia = QString())
{
    return ActivityEvent { 1042, action, targetKind, test::uuid(7), title, actorName, actorVia, std::nullopt,
        test::utc("2026-03-05T10:00:00Z") };
}

} // namespace

class TestActivity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentences_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<ActivityEvent>("event");
        QTest::addColumn<QString>("text");
        const QString en = QStringLiteral("en_US");
        const QString nb = QStringLiteral("nb_NO");
        const QString pricing = QStringLiteral("Pricing policy");
        const QString draft = QStringLiteral("draft");
        const QString entity = QStringLiteral("entity");

        // With no actor name the sentence starts with the product's name, and with no title it
        // speaks of "a tool".
        QTest::newRow("the product acts when no one is named")
            << en << auditEvent(QStringLiteral("connection.sync"), QStringLiteral("connection"), QString(), QString())
            << QStringLiteral("Wenlo synced a tool");
        QTest::newRow("actor via a tool") << en
                                          << auditEvent(QStringLiteral("draft.propose"), draft, pricing,
                                                 QStringLiteral("Mira"), QStringLiteral("Claude Code"))
                                          << QStringLiteral("Mira via Claude Code drafted “Pricing policy”");
        QTest::newRow("the product via a tool")
            << en
            << auditEvent(QStringLiteral("routine.run_finish"), QStringLiteral("routine_run"), QString(), QString(),
                   QStringLiteral("a routine"))
            << QStringLiteral("Wenlo via a routine finished a routine");
        // The phrase without a target is a wording of its own, not the other one cut short: this
        // kind reads "drafted “Pricing policy”" with a title but "proposed a draft" without.
        QTest::newRow("empty title uses the phrase without target")
            << en << auditEvent(QStringLiteral("draft.propose"), draft, QString())
            << QStringLiteral("Mira proposed a draft");
        // Only an empty title counts as missing. A blank one is quoted as it stands.
        QTest::newRow("a blank title still counts")
            << en << auditEvent(QStringLiteral("draft.accept"), draft, QStringLiteral(" "))
            << QStringLiteral("Mira accepted the draft “ ”");
        // Some kinds leave the title out even when the event has one, so "Plans" must not appear.
        QTest::newRow("kind that never names its target")
            << en
            << auditEvent(
                   QStringLiteral("conversation.delete"), QStringLiteral("conversation"), QStringLiteral("Plans"))
            << QStringLiteral("Mira deleted a conversation");
        QTest::newRow("title follows whatever the verb")
            << en << auditEvent(QStringLiteral("entity.verify"), entity, pricing)
            << QStringLiteral("Mira marked as up to date “Pricing policy”");
        QTest::newRow("deepest kind") << en << auditEvent(QStringLiteral("entity.version.reject"), entity, QString())
                                      << QStringLiteral("Mira turned down a new version of an entry");
        // A known kind brings its own phrase, so the empty target kind does no harm here.
        QTest::newRow("resync of a stream")
            << en << auditEvent(QStringLiteral("stream.resync_requested"), QString(), pricing)
            << QStringLiteral("Mira asked to sync “Pricing policy”");
        // Filling in the title and then replacing placeholders again would swallow the "%1" and
        // "%2" that belong to it.
        QTest::newRow("title with a placeholder is inserted as it stands")
            << en << auditEvent(QStringLiteral("entity.create"), entity, QStringLiteral("%1 and %2"))
            << QStringLiteral("Mira created “%1 and %2”");

        // Kinds are matched by exact case, so "Entity.Create" gets the generic wording: its last
        // word with the case kept, a colon, then the quoted title.
        QTest::newRow("unknown letter case, with title")
            << en << auditEvent(QStringLiteral("Entity.Create"), entity, QStringLiteral("X"))
            << QStringLiteral("Mira Create: “X”");
        // Without a title the generic wording puts the noun for the target kind in brackets
        // instead.
        QTest::newRow("unknown letter case, no title")
            << en << auditEvent(QStringLiteral("Entity.Create"), entity, QString())
            << QStringLiteral("Mira Create (an entry)");
        // A kind without a dot is used whole as the word. "webhook" has no noun of its own and
        // falls back to "the workspace".
        QTest::newRow("unknown kind without a dot")
            << en << auditEvent(QStringLiteral("cleanup"), QStringLiteral("webhook"), QString())
            << QStringLiteral("Mira cleanup (the workspace)");
        // Underscores in the last word become blanks, so "run_start" reads "run start".
        QTest::newRow("unknown kind, last word with underscores")
            << en << auditEvent(QStringLiteral("routine.run_start"), QStringLiteral("routine_run"), QString())
            << QStringLiteral("Mira run start (a routine)");
        // Splitting at the dots gives "a", "b" and two empty parts. The empty ones are dropped,
        // which leaves "b" as the last word.
        QTest::newRow("unknown kind, empty parts dropped")
            << en << auditEvent(QStringLiteral("a.b.."), QStringLiteral("relation"), QString())
            << QStringLiteral("Mira b (a link)");
        // Nothing is left once the empty parts are dropped, so the kind itself is shown rather
        // than an empty word.
        QTest::newRow("unknown kind made of dots")
            << en << auditEvent(QStringLiteral(".."), QString(), QStringLiteral("T")) << QStringLiteral("Mira ..: “T”");
        QTest::newRow("target kind compared exactly")
            << en << auditEvent(QStringLiteral("x.y"), QStringLiteral("Entity"), QString())
            << QStringLiteral("Mira y (the workspace)");

        // The quotation marks belong to the language as well: «» here, “” in English.
        QTest::newRow("nb with target") << nb << auditEvent(QStringLiteral("draft.accept"), draft, pricing)
                                        << QStringLiteral("Mira godtok utkastet «Pricing policy»");
        QTest::newRow("nb via, without target")
            << nb
            << auditEvent(QStringLiteral("connection.sync"), QStringLiteral("connection"), QString(), QString(),
                   QStringLiteral("Claude Code"))
            << QStringLiteral("Wenlo via Claude Code synkroniserte et verktøy");
        // The word taken from the kind has no translation and stays as it is; only the noun in
        // brackets changes.
        QTest::newRow("nb unknown kind keeps its word, translates the noun")
            << nb << auditEvent(QStringLiteral("routine.run_start"), QStringLiteral("routine_run"), QString())
            << QStringLiteral("Mira run start (en rutine)");
    }

    void sentences()
    {
        QFETCH(QString, locale);
        QFETCH(ActivityEvent, event);
        // The scope has to exist before the sentence is built and last until it is compared, since
        // the event carries no language of its own.
        test::LocaleScope scope { QLocale(locale) };
        QTEST(event.sentence().text(), "text");
    }

    void sentenceParts()
    {
        // A sentence has three parts: actor, phrase and target. The quotation marks are already in
        // the target part.
        const auto withTitle
            = auditEvent(QStringLiteral("draft.accept"), QStringLiteral("draft"), QStringLiteral("Plan"));
        QCOMPARE(withTitle.sentence(),
            (ActivitySentence {
                QStringLiteral("Mira"), QStringLiteral("accepted the draft"), QStringLiteral("“Plan”") }));

        // This kind does not name its target, so the title "A – B" is dropped and the target is
        // absent rather than empty.
        const auto noTarget
            = auditEvent(QStringLiteral("relation.add"), QStringLiteral("relation"), QStringLiteral("A – B"));
        QCOMPARE(noTarget.sentence(),
            (ActivitySentence { QStringLiteral("Mira"), QStringLiteral("linked two records"), std::nullopt }));

        // Sentences differ by whether a target is there at all.
        QVERIFY(ActivitySentence({ QStringLiteral("A"), QStringLiteral("b"), QString() })
            != ActivitySentence({ QStringLiteral("A"), QStringLiteral("b"), std::nullopt }));
        // An absent target must not leave a trailing blank behind.
        QCOMPARE(
            ActivitySentence({ QStringLiteral("A"), QStringLiteral("b"), std::nullopt }).text(), QStringLiteral("A b"));
    }

    // The expected values hold the phrase used before a title, the phrase used without one, and
    // whether the target is shown at all.
    void verbs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("targetKind");
        QTest::addColumn<ActivityLog::Verbs>("verbs");
        QTest::newRow("with a target") << QStringLiteral("api_key.revoke") << QStringLiteral("api_key")
                                       << ActivityLog::Verbs { QStringLiteral("revoked the key"),
                                              QStringLiteral("revoked a key"), true };
        // Where the target is not shown, both phrases are the same.
        QTest::newRow("no target") << QStringLiteral("workspace.ai_key_remove") << QString()
                                   << ActivityLog::Verbs { QStringLiteral("removed one of the workspace's AI keys"),
                                          QStringLiteral("removed one of the workspace's AI keys"), false };
        QTest::newRow("fallback shows the target")
            << QStringLiteral("invite.resend") << QStringLiteral("invite")
            << ActivityLog::Verbs { QStringLiteral("resend:"), QStringLiteral("resend (an invitation)"), true };
        // An empty kind gives an empty word, so only the colon or the bracketed noun remains, with
        // its leading blank.
        QTest::newRow("empty kind") << QString() << QStringLiteral("user")
                                    << ActivityLog::Verbs { QStringLiteral(":"), QStringLiteral(" (a member)"), true };
    }

    void verbs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, targetKind);
        QTEST(ActivityLog::verbs(kind, targetKind), "verbs");
    }

    void nouns_data()
    {
        QTest::addColumn<QString>("targetKind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("norwegian");
        QTest::newRow("entity") << QStringLiteral("entity") << QStringLiteral("an entry")
                                << QStringLiteral("en oppføring");
        QTest::newRow("connection") << QStringLiteral("connection") << QStringLiteral("a tool")
                                    << QStringLiteral("et verktøy");
        QTest::newRow("object") << QStringLiteral("object") << QStringLiteral("a record") << QStringLiteral("en post");
        QTest::newRow("user") << QStringLiteral("user") << QStringLiteral("a member") << QStringLiteral("et medlem");
        QTest::newRow("api key") << QStringLiteral("api_key") << QStringLiteral("a key") << QStringLiteral("en nøkkel");
        // "routine" is not a known target kind, although "routine_run" is, so it gets the general
        // noun.
        QTest::newRow("unknown") << QStringLiteral("routine") << QStringLiteral("the workspace")
                                 << QStringLiteral("arbeidsområdet");
        QTest::newRow("empty") << QString() << QStringLiteral("the workspace") << QStringLiteral("arbeidsområdet");
    }

    void nouns()
    {
        QFETCH(QString, targetKind);
        QTEST(ActivityLog::noun(targetKind), "english");
        // The English check above has to run before this scope begins, because it relies on the
        // language in force until then.
        test::LocaleScope nb { QLocale(QStringLiteral("nb_NO")) };
        QTEST(ActivityLog::noun(targetKind), "norwegian");
    }

    // An event leads somewhere only if its target kind is entity, draft or question and it has
    // both an identifier and a title. Every other row expects an empty optional.
    void destination_data()
    {
        QTest::addColumn<QString>("targetKind");
        QTest::addColumn<std::optional<QUuid>>("targetID");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<ActivityDestination>>("expected");
        const std::optional<QUuid> id = test::uuid(7);
        // Typed as an optional because Qt Test checks the type of each value against its column; a
        // bare std::nullopt would not match.
        const std::optional<QUuid> noID;
        const QString title = QStringLiteral("Pricing policy");
        using D = ActivityDestination;
        QTest::newRow("entry") << QStringLiteral("entity") << id << title << std::optional(D::entry(*id));
        QTest::newRow("draft") << QStringLiteral("draft") << id << title << std::optional(D::draft(*id));
        QTest::newRow("question") << QStringLiteral("question") << id << title << std::optional(D::question(*id));
        QTest::newRow("no identifier") << QStringLiteral("entity") << noID << title << std::optional<D>();
        QTest::newRow("no title") << QStringLiteral("draft") << id << QString() << std::optional<D>();
        // A kind with a noun of its own does not need to have a destination.
        QTest::newRow("business record") << QStringLiteral("object") << id << title << std::optional<D>();
        QTest::newRow("kind in other case") << QStringLiteral("Entity") << id << title << std::optional<D>();
    }

    void destination()
    {
        QFETCH(QString, targetKind);
        QFETCH(std::optional<QUuid>, targetID);
        QFETCH(QString, title);
        // The action stays the same for all rows, so the draft and question rows also show that
        // the target kind decides, not the action.
        auto e = auditEvent(QStringLiteral("entity.update"), targetKind, title);
        // The helper always sets an identifier, so the row's value, possibly none, replaces it
        // here.
        e.targetID = targetID;
        QTEST(e.destination(), "expected");
    }

    void destinationsCompareByCaseAndIdentifier()
    {
        const auto entry = ActivityDestination::entry(test::uuid(1));
        QCOMPARE(entry.asEntry(), std::optional(test::uuid(1)));
        QCOMPARE(entry.asDraft(), std::nullopt);
        QCOMPARE(entry.id(), test::uuid(1));
        // The same identifier under another case is another destination, and the hash below has to
        // take the case in too.
        QVERIFY(entry != ActivityDestination::draft(test::uuid(1)));
        QVERIFY(entry != ActivityDestination::entry(test::uuid(2)));
        QVERIFY(qHash(entry) != qHash(ActivityDestination::question(test::uuid(1))));
        QCOMPARE(qHash(entry), qHash(ActivityDestination::entry(test::uuid(1))));
    }

    void eventsCompareByEveryField()
    {
        auto a = auditEvent(QStringLiteral("connection.sync"), QStringLiteral("connection"), QStringLiteral("Gmail"));
        auto b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        // Zero changes is a known count and differs from no count at all.
        b.changes = 0;
        QVERIFY(a != b);
        // Now both sides have a count, so the values themselves are compared.
        a.changes = 3;
        QVERIFY(a != b);
    }
};

WENLO_TEST_MAIN(TestActivity)
#include "tst_activity.moc"
