/*
 * Checks the system prompt that opens a conversation: who the user is, today's date, the tool and
 * style rules, the language rule, then the citation and chart instructions. Most checks call the
 * static functions with a made-up account and a fixed date. The last test goes through a model
 * instead, which takes the account from the app and the date from the fixture's clock.
 */
#include "ConversationTesting.h"

#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Drafts/ChartSpec.h"
#include "WenloKit/Drafts/Citations.h"

#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

Account account(std::optional<QString> userName, Role role, QString language)
{
    Account a;
    a.workspace.name = u"Fjordkaffe"_s;
    a.workspace.contentLanguage = std::move(language);
    a.userName = std::move(userName);
    a.role = role;
    return a;
}

QString opening(const QString &prompt)
{
    // Gives the text before the first date sentence. Without such a sentence the whole prompt
    // comes back, and the comparison fails.
    return prompt.section(u". Today is "_s, 0, 0);
}

} // namespace

class TestConversationPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void person_data();
    void person();
    void layout();
    void languageRule_data();
    void languageRule();
    void datesAreUTC();
};

void TestConversationPrompt::person_data()
{
    QTest::addColumn<std::optional<Account>>("account");
    QTest::addColumn<QString>("person");
    QTest::newRow("signed out") << std::optional<Account>() << u"a member of the company"_s;
    QTest::newRow("no user name") << std::optional<Account>(account(std::nullopt, Role::editor, u"en"_s))
                                  << u"editor at Fjordkaffe"_s;
    QTest::newRow("owner") << std::optional<Account>(account(u"Ada"_s, Role::owner, u"nb"_s))
                           << u"Ada, owner at Fjordkaffe"_s;
    // An empty name is not the same as none: it is still put before the comma, so the text starts
    // with ", viewer".
    QTest::newRow("empty user name") << std::optional<Account>(account(u""_s, Role::viewer, u"en"_s))
                                     << u", viewer at Fjordkaffe"_s;
}

void TestConversationPrompt::person()
{
    QFETCH(std::optional<Account>, account);
    QFETCH(QString, person);
    QCOMPARE(opening(ConversationModel::systemPrompt(account, QDate(2025, 3, 7))),
        u"You're running inside the Wenlo Mac app, talking with "_s + person);
}

void TestConversationPrompt::layout()
{
    const QString signedOut = ConversationModel::systemPrompt(std::nullopt, QDate(2025, 3, 7));
    // The checks below go by line number, so a line break added to an earlier rule shifts them.
    // The citation instructions have to stay on one line for the same reason.
    const QStringList lines = signedOut.split(u'\n');
    QCOMPARE(lines[0], u"You're running inside the Wenlo Mac app, talking with a member of the company. Today is 2025-03-07."_s);
    QVERIFY(lines[1].startsWith(u"Wenlo's tools (mcp__wenlo__*)"_s));
    QVERIFY(lines[4].startsWith(u"Keep replies short"_s));
    // No language rule: an empty line before the citation rules.
    QCOMPARE(lines[5], QString());
    QCOMPARE(lines[6], Citations::instructions());
    QVERIFY(signedOut.endsWith(u'\n' + ChartSpec::prompt()));

    // Cuts out the fixed rules, from the full stop after the date up to the break before the
    // citation rules. The size is in UTF-8 bytes, so a curly quote counts as three; any change of
    // wording that alters the length has to change the number too.
    const QString rules = signedOut.section(u"Today is 2025-03-07"_s, 1).section(u'\n' + Citations::instructions(), 0, 0);
    QCOMPARE(rules.toUtf8().size(), 1225);

    const Account owner = account(u"Ada"_s, Role::owner, u"nb"_s);
    const QStringList signedIn = ConversationModel::systemPrompt(owner, QDate(2025, 3, 7)).split(u'\n');
    QCOMPARE(signedIn[5], ConversationModel::languageRule(owner));
    QCOMPARE(signedIn[6], Citations::instructions());
}

void TestConversationPrompt::languageRule_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bokmål") << u"nb"_s << u"Norwegian (Bokmål)"_s;
    // A code without a known name is put into the sentence as it is.
    QTest::newRow("unknown code") << u"pt"_s << u"pt"_s;
}

void TestConversationPrompt::languageRule()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(ConversationModel::languageRule(account(u"Ada"_s, Role::admin, code)),
        u"Answer in "_s + name
            + u", the language Fjordkaffe uses in Wenlo, even when the user writes in another language, unless they "
              "ask you to use another one. An email or message to someone outside the company is in the language "
              "they use."_s);
}

void TestConversationPrompt::datesAreUTC()
{
    // Half past midnight in Oslo is still the day before in UTC.
    ConversationFixture fixture;
    // On a computer set to Oslo time, a prompt using the local date would say 2026-03-08.
    fixture.clock.setNow(utc("2026-03-07T23:30:00Z"));
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    QVERIFY(model.systemPrompt().contains(u"Today is 2026-03-07."_s));
    QVERIFY(model.systemPrompt().contains(ConversationModel::roleLine(*fixture.app.account())));
}

WENLO_TEST_MAIN(TestConversationPrompt)
#include "tst_conversation_prompt.moc"
