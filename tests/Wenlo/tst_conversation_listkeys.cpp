/*
 * Checks that the arrow keys move between saved conversations after a mouse click on a row. Three
 * conversations are created through the service, the list is opened in a window, and the model's
 * conversation ID shows which one is open after each step.
 */
#include "ConversationScreenTesting.h"

#include "Conversation/ConversationList.h"

#include <QAbstractButton>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

class TestConversationListKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { settle(); }

    // In the main window, a click on a saved conversation leaves the arrow
    // keys with the list, wherever the click put the focus.
    void arrowKeysFollowAClickOnARow()
    {
        auto screen = std::make_unique<ConversationScreen>();
        for (const QString &title : {u"pricing"_s, u"hiring"_s, u"roadmap"_s})
            resultOf(screen->signedIn.service.createConversation(title));
        {
            // The inner scope closes the window before the screen it was built on goes away.
            ConversationWindow shown(*screen, QSize(1180, 760));
            shown.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&shown.window));
            QTest::mouseClick(shown.window.findChild<QAbstractButton *>(u"listToggle"_s), Qt::LeftButton);
            auto *list = shown.window.findChild<ConversationListView *>();
            QVERIFY(list);
            QTRY_VERIFY(list->isVisible());
            QTRY_COMPARE(list->rows().size(), 3);
            const QList<RecentConversationRow *> rows = list->rows();
            // The IDs are copied before any click, so later checks don't depend on the row
            // widgets.
            const QUuid first = rows[0]->conversationID();
            const QUuid second = rows[1]->conversationID();
            QTest::mouseClick(rows[1], Qt::LeftButton);
            QTRY_COMPARE(screen->conversation.conversationID(), std::optional(second));
            settle();

            // Keys go to whichever widget has focus, as real ones would, and the focus is asked
            // for again before Down because Up may have moved it.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_Up);
            QTRY_COMPARE(screen->conversation.conversationID(), std::optional(first));
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTRY_COMPARE(screen->conversation.conversationID(), std::optional(second));
            screenshot(shown.window, u"conversation-listkeys"_s);
        }
        settle();
    }
};

WENLO_WIDGET_TEST_MAIN(TestConversationListKeys)
#include "tst_conversation_listkeys.moc"
