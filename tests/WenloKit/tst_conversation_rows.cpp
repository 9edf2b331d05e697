/*
 * Checks how ConversationModel::rows folds a flat list of conversation items into display rows. A
 * case spells its items as letters: itemsOf builds the items, rows groups them, and layout writes
 * the rows back as text for comparison with the expected string. A second test lets a group grow
 * and checks that its id stays the same.
 */
#include "TestSupport.h"

#include "WenloKit/Conversation/ConversationModel.h"

#include <QTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Items from letters: U user, A/B assistant, X/Y activity, F failed
// activity, E error, D draft, N notice. Ids are fixed by position.
QList<ConversationItem> itemsOf(const QString &letters)
{
    QList<ConversationItem> items;
    // Ids count up from uuid(1), so two strings that share a prefix give the same ids for that
    // prefix. groupKeepsItsId depends on this.
    int n = 0;
    for (const QChar letter : letters) {
        const QString text(letter);
        std::optional<ConversationItemKind> kind;
        switch (letter.unicode()) {
        case 'U': kind = ConversationItemKind::user(text); break;
        case 'A': case 'B': kind = ConversationItemKind::assistant(text); break;
        case 'X': case 'Y': kind = ConversationItemKind::activity(text, false); break;
        case 'F': kind = ConversationItemKind::activity(text, true); break;
        case 'E': kind = ConversationItemKind::error(text); break;
        case 'D': kind = ConversationItemKind::draft(uuid(99)); break;
        default: kind = ConversationItemKind::notice(text); break;
        }
        items.append({uuid(++n), *kind, false});
    }
    return items;
}

QString letterOf(const ConversationItem &item)
{
    // Drafts are answered before the visit; any other payload without a text member yields an
    // empty string.
    return item.kind.isDraft() ? QStringLiteral("D") : item.kind.visit([](const auto &p) {
        if constexpr (requires { p.text; })
            return p.text;
        else
            return QString();
    });
}

// "U [AXY] B" for an item, a steps row and an item; "[X]*" marks a working
// group.
QString layout(const QList<ConversationRow> &rows)
{
    QStringList parts;
    for (const ConversationRow &row : rows) {
        if (const auto *item = row.asItem()) {
            parts.append(letterOf(*item));
        } else {
            QString group = QStringLiteral("[");
            for (const ConversationItem &step : row.asSteps()->items)
                group += letterOf(step);
            parts.append(group + u']' + (row.asSteps()->working ? QStringLiteral("*") : QString()));
        }
    }
    return parts.join(u' ');
}

} // namespace

class TestConversationRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the table by the _data suffix and runs the slot once per row, so both must be
    // renamed together.
    void grouping_data();
    void grouping();
    void groupKeepsItsId();
};

void TestConversationRows::grouping_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("working");
    QTest::addColumn<QString>("rows");

    QTest::newRow("answer closes the group") << "UAXYB" << true << "U [AXY] B";
    QTest::newRow("working tail") << "UAX" << true << "U [AX]*";
    QTest::newRow("idle tail") << "UAX" << false << "U [AX]";
    // Assistant texts directly before an activity join its group; in the first row B has no
    // activity after it and stays an item.
    QTest::newRow("two remarks") << "UABX" << false << "U [ABX]";
    QTest::newRow("notice between") << "ANX" << false << "A N [X]";
    QTest::newRow("error splits") << "XEY" << true << "[X] E [Y]*";
    // The conversation is working, but the group is no longer last, so it gets no star.
    QTest::newRow("card stands alone") << "XD" << true << "[X] D";
    QTest::newRow("failed activity groups") << "UFX" << false << "U [FX]";
    QTest::newRow("nothing") << "" << true << "";
}

void TestConversationRows::grouping()
{
    QFETCH(QString, items);
    QFETCH(bool, working);
    QFETCH(QString, rows);
    QCOMPARE(layout(ConversationModel::rows(itemsOf(items), working)), rows);
}

void TestConversationRows::groupKeepsItsId()
{
    QList<ConversationItem> items = itemsOf(QStringLiteral("AX"));
    const QUuid before = ConversationModel::rows(items, true).constFirst().id();
    // The last item of "AXY" has id uuid(3), which follows on from the two ids already in the
    // list.
    items.append(itemsOf(QStringLiteral("AXY")).constLast());
    const QList<ConversationRow> rows = ConversationModel::rows(items, true);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.constFirst().id(), before);
    // A group takes its id from its first item, so appending steps can't change it.
    QCOMPARE(before, items.constFirst().id);
}

WENLO_TEST_MAIN(TestConversationRows)
#include "tst_conversation_rows.moc"
